// The application loop: the active scene's buttons hear the touches the input system applies,
// in a window a slow frame runs at most a few fixed steps, the frame's update and animation
// then advancing by the time those steps kept, not by the whole frame, and each frame is drawn
// at the clock's share of the next step.
#include "platform/app/application.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/backend.h"
#include "platform/app/scene_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/input/input_system.h"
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

class ClickCounter : public Component {
 public:
  int clicks = 0;
  void hit() { ++clicks; }
};

// A touch fed to the input system (as a back-end, a script or the bot feeds it) reaches the
// buttons with no wiring of its own: a lift counts where the finger last was.
TEST(ApplicationTouches, TheActiveScenesButtonsHearEveryTouchTheInputSystemApplies) {
  struct Case {
    const char* name;
    std::vector<TouchEvent> touches;
    int clicks;
  };
  const Vec2 on(100, 100), off(300, 300);
  const Case cases[] = {
      {"a tap on the button", {{TouchEvent::down, on}, {TouchEvent::up, on}}, 1},
      {"dragged off, lifted there",
       {{TouchEvent::down, on}, {TouchEvent::move, off}, {TouchEvent::up, Vec2(0)}},
       0},
      {"dragged off and back",
       {{TouchEvent::down, on},
        {TouchEvent::move, off},
        {TouchEvent::move, on},
        {TouchEvent::up, Vec2(0)}},
       1},
      {"pressed beside it", {{TouchEvent::down, off}, {TouchEvent::up, Vec2(0)}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine t;
    t.engine.registry().add<ClickCounter>("ClickCounter").method("Hit", &ClickCounter::hit);
    ASSERT_TRUE(t.engine.templates()
                    .add_text("menu", R"({"objects": [
                      {"name": "target", "components": [{"type": "ClickCounter"}]},
                      {"name": "hud", "components": [{"type": "Canvas"}], "children": [
                        {"name": "button", "components": [
                          {"type": "UIRect", "anchor_min": [0, 0, 0], "anchor_max": [0, 0, 0],
                           "anchored_position": [100, 100, 0], "size_delta": [80, 80, 0]},
                          {"type": "Button", "target": "target", "method": "Hit"}]}]}]})",
                              true)
                    .empty());
    ASSERT_TRUE(t.engine.scenes().load_now("menu"));
    auto* counter = t.engine.scenes().active()->find("target")->get_component<ClickCounter>();
    HeadlessBackend backend;
    Application app(t.engine, backend);
    for (const TouchEvent& touch : c.touches) {
      t.engine.input().touch(touch);
      app.frame(0.02f);
    }
    EXPECT_EQ(counter->clicks, c.clicks);
  }
}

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

// A frame is drawn at the share of the next step its clock has gathered; headless and lockstep
// frames are each one whole step, drawn as the step left them.
TEST(ApplicationFrameTime, EachFrameIsDrawnAtTheClocksShareOfTheNextStep) {
  struct Case {
    const char* name;
    bool headless, lockstep;
    std::vector<float> frames;
    float fraction;
  };
  const Case cases[] = {
      {"a 60 Hz frame", false, false, {1.0f / 60}, 5.0f / 6},
      {"two 60 Hz frames", false, false, {1.0f / 60, 1.0f / 60}, 4.0f / 6},
      {"six 60 Hz frames: five steps exactly", false, false, std::vector<float>(6, 1.0f / 60), 0},
      {"a 120 Hz frame after a stall", false, false, {0.25f, 1.0f / 120}, 0.5f + 5.0f / 12},
      {"headless", true, false, {1.0f / 60}, 1},
      {"lockstep in a window", false, true, {1.0f / 60, 1.0f / 60}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine t;
    ASSERT_TRUE(t.engine.templates().add_text("game", R"({"objects": []})", true).empty());
    ASSERT_TRUE(t.engine.scenes().load_now("game"));
    WindowedBackend window;
    HeadlessBackend headless;
    Application app(t.engine, c.headless ? static_cast<Backend&>(headless) : window);
    app.set_lockstep(c.lockstep);
    for (const float f : c.frames)
      app.frame(f);
    EXPECT_NEAR(t.engine.time().step_fraction, c.fraction, 1e-4f);
  }
}

}  // namespace
}  // namespace tr
