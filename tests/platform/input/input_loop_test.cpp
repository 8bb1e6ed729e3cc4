// The application loop hands touches to the actions between fixed steps, never inside one:
// a touch fed before a frame, or by the step hook of a script, is told before that step runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/app/scene_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_system.h"
#include "support/test_engine.h"
#include "touch_declaration.h"

namespace tr {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string>* g_log = nullptr;

class StepRecorder : public Component {
 public:
  void fixed_update() override { g_log->push_back("step"); }
};

TEST(InputLoop, NotificationsArriveBeforeTheStepThatFollowsTheTouch) {
  test::TestEngine t;
  t.engine.registry().add<StepRecorder>("StepRecorder");
  ASSERT_TRUE(t.engine.templates()
                  .add_text("game", R"({"objects": [{"name": "gm", "components": [
                              {"type": "StepRecorder"}]}]})",
                            true)
                  .empty());
  ASSERT_TRUE(t.engine.scenes().load_now("game"));
  std::vector<std::string> log;
  g_log = &log;

  InputSystem& input = t.engine.input();
  auto parsed = InputActionAsset::from_json(input, test::kTouchDeclaration);
  ASSERT_TRUE(parsed.asset);
  InputAction* press = parsed.asset->find_action("Touchpress");
  press->started.subscribe([&](const CallbackContext&) { log.push_back("started"); });
  press->canceled.subscribe([&](const CallbackContext&) { log.push_back("canceled"); });
  parsed.asset->enable();

  HeadlessBackend backend;
  Application app(t.engine, backend);
  // A script's touch arrives through the step hook, as the play session sends it.
  app.before_fixed_step = [&](Scene&, long long step) {
    if (step == 2) input.touch_up();
  };
  input.touch_down({360, 640});  // as the back-end's poll would, before the frame
  app.frame(0.02f);
  app.frame(0.02f);
  app.frame(0.02f);
  EXPECT_THAT(log, ElementsAre("started", "step", "step", "canceled", "step"));

  // With the clock stopped no step runs, but the frame still hears the touch.
  log.clear();
  t.engine.time().time_scale = 0;
  input.touch_down({1, 1});
  app.frame(0.02f);
  EXPECT_THAT(log, ElementsAre("started"));
  g_log = nullptr;
}

// Subscribes to the press in start, as the game manager does, and notes what it hears.
InputAction* g_press = nullptr;
class StartSubscriber : public Component {
 public:
  void start() override {
    g_log->push_back("start");
    g_press->started.subscribe([](const CallbackContext&) { g_log->push_back("heard"); }, this);
  }
  void fixed_update() override { g_log->push_back("step"); }
};

// A component's first frame hears a touch made in that frame, however the touch came.
TEST(InputLoop, AComponentThatSubscribesInStartHearsATouchOfItsFirstFrame) {
  struct Case {
    const char* name;
    bool by_hook;      // a script's touch for step 0, sent by the step hook
    float time_scale;  // 0: the clock is stopped and the frame runs no step
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"from the back-end, before the frame", false, 1, {"start", "heard", "step"}},
      {"from a script at step 0", true, 1, {"start", "heard", "step"}},
      {"from the back-end, clock stopped", false, 0, {"start", "heard"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine t;
    t.engine.registry().add<StartSubscriber>("StartSubscriber");
    ASSERT_TRUE(t.engine.templates()
                    .add_text("game", R"({"objects": [{"name": "gm", "components": [
                                {"type": "StartSubscriber"}]}]})",
                              true)
                    .empty());
    InputSystem& input = t.engine.input();
    auto parsed = InputActionAsset::from_json(input, test::kTouchDeclaration);
    ASSERT_TRUE(parsed.asset);
    parsed.asset->enable();
    g_press = parsed.asset->find_action("Touchpress");
    std::vector<std::string> log;
    g_log = &log;
    ASSERT_TRUE(t.engine.scenes().load_now("game"));
    t.engine.time().time_scale = c.time_scale;

    HeadlessBackend backend;
    Application app(t.engine, backend);
    app.before_fixed_step = [&](Scene&, long long step) {
      if (c.by_hook && step == 0) input.touch_down({360, 300});
    };
    if (!c.by_hook) input.touch_down({360, 300});
    app.frame(0.02f);
    EXPECT_THAT(log, ElementsAreArray(c.expected));
    g_log = nullptr;
    g_press = nullptr;
  }
}

}  // namespace
}  // namespace tr
