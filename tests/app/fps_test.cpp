// fps: the label refreshes on the first frame after more than 30 physics steps, shows the
// truncated rate of that one frame, keeps its text for a frame of no length, and freezes
// while time is stopped.
#include "app/fps.h"

#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/app/scene_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace tr {
namespace {

class FpsTest : public ::testing::Test {
 protected:
  FpsTest() {
    EXPECT_TRUE(t.engine.templates()
                    .add_text("hud", R"({"objects": [
                      {"name": "label", "components": [{"type": "Text", "text": "--"},
                                                       {"type": "fps", "text": "label"}]},
                      {"name": "social", "components": [{"type": "FaceBookManager"}]}]})",
                              true)
                    .empty());
    EXPECT_TRUE(t.engine.scenes().load_now("hud"));
    scene = t.engine.scenes().active();
    GameObject* label = scene->find("label");
    counter = label->get_component<fps>();
    text = label->get_component<Text>();
  }
  // One frame of the given real length with no physics step in it.
  void frame_only(float seconds) { t.engine.run_frame(*scene, seconds, seconds); }

  test::TestEngine t;
  Scene* scene = nullptr;
  fps* counter = nullptr;
  Text* text = nullptr;
};

TEST_F(FpsTest, RefreshesOnTheFrameAfterThe31stStep) {
  t.step(*scene, 30);  // each step is followed by a frame of 0.02 s
  EXPECT_EQ(text->text(), "--");
  EXPECT_EQ(counter->timer, 30);
  t.step(*scene);
  EXPECT_EQ(text->text(), "50");
  EXPECT_EQ(counter->timer, 0);

  // Frames without steps never make it due.
  counter->timer = 30;
  text->set_text("--");
  for (int i = 0; i < 20; ++i)
    frame_only(0.01f);
  EXPECT_EQ(text->text(), "--");
}

TEST_F(FpsTest, ShowsTheTruncatedRateOfTheOneFrame) {
  const std::pair<float, const char*> cases[] = {
      {1 / 59.9f, "59"}, {0.0167f, "59"}, {0.0125f, "80"}, {0.015625f, "64"},
      {0.25f, "4"},      {0.4f, "2"},     {1.5f, "0"},     {1e-9f, "1000000000"},
  };
  for (const auto& [seconds, shown] : cases) {
    counter->timer = 31;
    frame_only(seconds);
    EXPECT_EQ(text->text(), shown) << seconds << " s";
    EXPECT_EQ(counter->timer, 0);
  }
}

TEST_F(FpsTest, AFrameTooShortToMeasureKeepsTheTextAndStaysDue) {
  for (float seconds : {0.0f, -0.01f, 1e-12f}) {
    text->set_text("57");
    counter->timer = 31;
    frame_only(seconds);
    EXPECT_EQ(text->text(), "57") << seconds << " s";
    EXPECT_EQ(counter->timer, 31);
  }
  frame_only(0.02f);
  EXPECT_EQ(text->text(), "50");
}

TEST_F(FpsTest, FreezesWhileTheGameIsHidden) {
  HeadlessBackend backend;
  Application app(t.engine, backend);
  t.engine.social().notify_visibility(false);  // the window was minimised
  for (int i = 0; i < 100; ++i)
    app.frame(0.02f);
  EXPECT_EQ(text->text(), "--");
  EXPECT_EQ(counter->timer, 0);

  t.engine.social().notify_visibility(true);
  for (int i = 0; i < 31; ++i)
    app.frame(0.02f);
  EXPECT_EQ(text->text(), "50");
}

}  // namespace
}  // namespace tr
