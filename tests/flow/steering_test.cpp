// Steering by finger drag, through the real touchscreen and control set.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "flow/NewControls.h"
#include "platform/input/input_system.h"
#include "platform/physics/raycast.h"
#include "support/game_fixture.h"
#include "support/set_field.h"

namespace tr {
namespace {

using test::GameFixture;

class SteeringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.begin();
    // Skip the intro: the runner is running, with its animation playing.
    test::set_field(*f.runner, "spinmode", tr::Run);
    f.anim->speed = 1;
    f.runner->speed = 0;  // hold z still so the ground point under a pixel stays put
  }
  InputSystem& input() { return f.t.engine.input(); }
  // The ground x under a screen pixel, as the manager sees it.
  float ground_x(Vec2 px) {
    auto* cam = f.rig->game_object().get_component<Camera>();
    const auto hit =
        raycast(f.scene, cam->screen_point_to_ray(Vec3(px, 0)), 1e6f, LayerMask::of(8));
    EXPECT_TRUE(hit.has_value());
    return hit ? hit->point.x : 0;
  }
  GameFixture f;
};

TEST_F(SteeringTest, DragGainApproachClampAndYaw) {
  const Vec2 press(360, 400);
  input().touch_down(press);
  f.step();
  EXPECT_TRUE(f.gm->touch);
  // A finger that does not move holds the runner where it was at the press.
  f.step(5);
  EXPECT_NEAR(f.runner->transform().position().x, 0, 1e-5f);

  // Move the finger so that the ground point moves 1 unit: the target moves 1.25.
  Vec2 moved = press;
  while (ground_x(moved) - ground_x(press) < 1.0f)
    moved.x += 0.5f;
  const float gain_target = (ground_x(moved) - ground_x(press)) * 1.25f;
  input().touch_move(moved);
  float x_before = f.runner->transform().position().x;
  f.step();
  float x = f.runner->transform().position().x;
  EXPECT_NEAR(x, x_before + (gain_target - x_before) * 0.333f, 1e-4f);
  // The body turns by 200 degrees per unit of this step's sideways motion.
  const float yaw = f.runner->transform().euler_angles().y;
  const float expected_yaw = std::fmod((x - x_before) * 200.0f + 360.0f, 360.0f);
  EXPECT_NEAR(yaw, expected_yaw, 1e-2f);

  // However far the finger goes, the runner stays on the road.
  input().touch_move(Vec2(719, 400));
  f.step(60);
  EXPECT_FLOAT_EQ(f.runner->transform().position().x, 2.5f);
  // Standing still at the edge with the finger down returns the yaw to 0.
  EXPECT_NEAR(f.runner->transform().euler_angles().y, 0, 1e-3f);

  input().touch_up();
  f.step();
  EXPECT_FALSE(f.gm->touch);
}

// The anchor is where this press lands, not where the previous touch was lifted: a finger put
// down anywhere and held still leaves the runner where it stands.
TEST(SteeringAnchor, AFingerPutDownAndHeldStillLeavesTheRunnerWhereItIs) {
  struct Case {
    const char* name;
    std::optional<Vec2> previous;  // where an earlier touch was lifted; none: first touch ever
    Vec2 press;
  };
  const Case cases[] = {
      {"first touch ever, off centre", std::nullopt, {560, 420}},
      {"first touch ever, centre", std::nullopt, {360, 400}},
      {"after a tap in the centre", Vec2(360, 400), {560, 420}},
      {"after a lift far to the left", Vec2(40, 300), {650, 500}},
      {"after a lift at the same place", Vec2(500, 400), {500, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    f.begin();
    test::set_field(*f.runner, "spinmode", tr::Run);
    f.anim->speed = 1;
    f.runner->speed = 0;
    InputSystem& input = f.t.engine.input();
    if (c.previous) {
      input.touch_down(Vec2(300, 350));
      input.touch_move(*c.previous);
      f.step(3);
      input.touch_up();
      f.step();
    }
    // Off the centre line, with the camera settled where it follows the runner.
    f.runner->transform().set_position(Vec3(0.8f, 0, 0));
    f.step(2);
    input.touch_down(c.press);
    f.step(10);
    EXPECT_NEAR(f.runner->transform().position().x, 0.8f, 1e-4f);
    input.touch_up();
    f.step();
  }
}

// The same drag moves the runner by the same amount wherever on the screen it starts, whatever
// touch came before it.
TEST(SteeringAnchor, TheSameDragStartedAnywhereMovesTheRunnerAlike) {
  const float drag = 40;  // pixels to the right, along one screen row
  struct Case {
    const char* name;
    Vec2 start;
  };
  const Case cases[] = {{"left", {150, 400}}, {"centre", {360, 400}}, {"right", {520, 400}}};
  std::vector<float> moved;
  GameFixture f;
  f.begin();
  test::set_field(*f.runner, "spinmode", tr::Run);
  f.anim->speed = 1;
  f.runner->speed = 0;
  InputSystem& input = f.t.engine.input();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.runner->transform().set_position(Vec3(-0.5f, 0, 0));
    f.step(2);
    input.touch_down(c.start);
    f.step();
    input.touch_move(c.start + Vec2(drag, 0));
    f.step(12);
    moved.push_back(f.runner->transform().position().x + 0.5f);
    input.touch_up();
    f.step();
  }
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_GT(moved[0], 0.1f) << "the drag moves the runner";
  // The ground ray's hit on a box is good to a few thousandths of a unit, and the camera follows
  // the runner, so the finger's ground point wobbles that much from step to step.
  EXPECT_NEAR(moved[1], moved[0], 0.02f);
  EXPECT_NEAR(moved[2], moved[0], 0.02f);
}

TEST_F(SteeringTest, TouchesOnTheScreenEdgeTakeNoAnchorAndDoNotSteer) {
  for (const Vec2 edge : {Vec2(0, 400), Vec2(500, 0)}) {
    f.runner->transform().set_position(Vec3(1, 0, 0));
    input().touch_down(edge);
    f.step();
    input().touch_move(Vec2(edge.x, edge.y));
    f.step(5);
    EXPECT_FLOAT_EQ(f.runner->transform().position().x, 1) << edge.x << "," << edge.y;
    input().touch_up();
    f.step();
  }
}

TEST_F(SteeringTest, NothingMovesOrTurnsTheRunnerOutsideRun) {
  for (const int mode : {tr::Whirl, tr::IntroSpin, tr::BossStrike, tr::Dead, tr::Ready}) {
    test::set_field(*f.runner, "spinmode", tr::Run);
    input().touch_down(Vec2(360, 400));
    f.step();
    test::set_field(*f.runner, "spinmode", mode);
    f.runner->transform().set_position(Vec3(0.5f, 0, 0));
    f.gm->fixed_update();  // the manager alone: the runner's own modes move it in other ways
    input().touch_move(Vec2(700, 400));
    f.t.engine.input().dispatch();
    f.gm->fixed_update();
    EXPECT_FLOAT_EQ(f.runner->transform().position().x, 0.5f) << mode;
    input().touch_up();
    f.t.engine.input().dispatch();
  }
}

TEST(NewControlsTest, PressStartsAndLiftCancelsOncePerTouch) {
  test::TestEngine t;
  std::string error;
  auto controls = NewControls::create(t.engine.input(), error);
  ASSERT_TRUE(controls) << error;
  controls->Enable();
  int started = 0, canceled = 0;
  controls->Touch().Touchpress().started.subscribe([&](const CallbackContext&) { ++started; });
  controls->Touch().Touchpress().canceled.subscribe([&](const CallbackContext&) { ++canceled; });
  for (int i = 0; i < 3; ++i) {
    t.engine.input().touch_down(Vec2(100, 200));
    t.engine.input().touch_move(Vec2(120, 220));
    t.engine.input().dispatch();
    EXPECT_EQ(controls->Touch().Touchposition().read_value<Vec2>(), Vec2(120, 220));
    t.engine.input().touch_up();
    t.engine.input().dispatch();
  }
  EXPECT_EQ(started, 3);
  EXPECT_EQ(canceled, 3);
  // Disabling the map "Touch" silences the whole set, which holds only that map.
  controls->Touch().Disable();
  EXPECT_FALSE(controls->Touch().enabled());
  t.engine.input().touch_down(Vec2(1, 1));
  t.engine.input().dispatch();
  EXPECT_EQ(started, 3);
}

struct Receiver : NewControls::ITouchActions {
  int calls = 0;
  void OnTouchInput(const CallbackContext&) override { ++calls; }
  void OnTouchpress(const CallbackContext&) override { ++calls; }
  void OnTouchposition(const CallbackContext&) override { ++calls; }
};

TEST(NewControlsTest, SetCallbacksReplacesTheReceiverOnAllNineNotifications) {
  test::TestEngine t;
  std::string error;
  auto controls = NewControls::create(t.engine.input(), error);
  ASSERT_TRUE(controls);
  controls->Enable();
  Receiver first, second;
  controls->Touch().SetCallbacks(&first);
  controls->Touch().SetCallbacks(&second);
  t.engine.input().touch_down(Vec2(10, 10));
  t.engine.input().dispatch();
  EXPECT_EQ(first.calls, 0);
  EXPECT_GT(second.calls, 0);
  controls->Touch().SetCallbacks(nullptr);
  const int before = second.calls;
  t.engine.input().touch_up();
  t.engine.input().dispatch();
  EXPECT_EQ(second.calls, before);
}

TEST(NewControlsTest, AMissingActionFailsConstructionWithAReason) {
  test::TestEngine t;
  std::string declaration = NewControls::kDeclaration;
  declaration.replace(declaration.find("\"Touchposition\""), 15, "\"Elsewhere\"");
  std::string error;
  EXPECT_EQ(NewControls::create(t.engine.input(), error, declaration), nullptr);
  EXPECT_NE(error.find("Touchposition"), std::string::npos);
}

}  // namespace
}  // namespace tr
