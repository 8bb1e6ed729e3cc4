// The application loop in a window: a slow frame runs at most a few fixed steps, and the frame's
// update and animation then advance by the time those steps kept, not by the whole frame.
#include "platform/app/application.h"

#include <gtest/gtest.h>

#include "platform/app/backend.h"
#include "platform/app/scene_manager.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// A window with nothing in it: the loop paces and counts steps as it does on a desktop.
class WindowedBackend final : public Backend {
 public:
  bool poll(Engine&) override { return true; }
  void render(Engine&, Scene&) override {}
  double seconds() const override { return 0; }
  void sleep_until(double) override {}
  bool headless() const override { return false; }
};

struct Clocks {
  int steps = 0;
  double step_seconds = 0, update_seconds = 0, frame_seconds = 0;
};
Clocks* g_clocks = nullptr;

class ClockWatcher : public Component {
 public:
  void fixed_update() override {
    ++g_clocks->steps;
    g_clocks->step_seconds += engine().time().delta_time;
  }
  void update() override {
    g_clocks->update_seconds += engine().time().delta_time;
    g_clocks->frame_seconds += engine().time().frame_delta_time;
  }
};

TEST(ApplicationFrameTime, ASlowFrameAdvancesTheFrameByTheTimeTheStepsKept) {
  test::TestEngine t;
  t.engine.registry().add<ClockWatcher>("ClockWatcher");
  ASSERT_TRUE(t.engine.templates()
                  .add_text("game", R"({"objects": [{"name": "w", "components": [
                              {"type": "ClockWatcher"}]}]})",
                            true)
                  .empty());
  ASSERT_TRUE(t.engine.scenes().load_now("game"));
  Clocks clocks;
  g_clocks = &clocks;
  WindowedBackend backend;
  Application app(t.engine, backend);

  app.frame(0.25f);  // a stall: five steps of 0.02 s run, the rest is dropped
  EXPECT_EQ(clocks.steps, 5);
  EXPECT_NEAR(clocks.update_seconds, 0.11, 1e-6) << "0.1 s stepped, 0.01 s waiting";
  EXPECT_NEAR(clocks.frame_seconds, 0.11, 1e-6);
  EXPECT_NEAR(t.engine.time().unscaled_delta_time, 0.25f, 1e-6f) << "the real frame as it was";

  // Over stalls and ordinary frames alike, frame time keeps pace with step time.
  for (const float frame : {0.016f, 0.4f, 0.011f, 0.25f, 0.017f, 0.3f})
    app.frame(frame);
  EXPECT_NEAR(clocks.update_seconds, clocks.step_seconds, 0.02) << "within one step";
  EXPECT_NEAR(clocks.frame_seconds, clocks.update_seconds, 1e-6);
  g_clocks = nullptr;
}

}  // namespace
}  // namespace tr
