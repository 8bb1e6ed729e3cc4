// The bot's finger: it aims at the road as the steering reads it, so whatever flies between the
// camera and the road (a knocked stickman) never moves the finger; and it steers by what the
// objects on the road say they do, whatever their kind.
#include <gtest/gtest.h>

#include "common/road_object.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/raycast.h"
#include "play/autoplay.h"
#include "support/game_fixture.h"
#include "support/set_field.h"

namespace tr {
namespace {

using test::GameFixture;

// Where the collect bot first presses once the runner runs at x = 1, with or without a loose
// body hanging halfway along the ray under the finger.
Vec2 first_press(bool body_in_the_way, Vec2 screen = Vec2(720, 1280)) {
  GameFixture f;
  f.t.engine.services().set_screen_size(static_cast<int>(screen.x), static_cast<int>(screen.y));
  f.begin();
  test::set_field(*f.runner, "spinmode", Run);
  f.anim->speed = 1;
  f.runner->speed = 0;
  f.runner->transform().set_position(Vec3(1, 0, 0));
  if (body_in_the_way) {
    const Camera& cam = *f.rig->game_object().get_component<Camera>();
    const Vec2 size = cam.viewport_size();
    const Ray ray = cam.screen_point_to_ray(Vec3(size.x * 0.5f, size.y * 400 / 1280, 0));
    const auto road = raycast(f.scene, ray, 1e6f, LayerMask::of(8));
    EXPECT_TRUE(road.has_value());
    GameObject& flying = f.scene.create_object("knocked");
    flying.set_layer(11);
    flying.transform().set_position(ray.origin + ray.direction * (road ? road->distance / 2 : 5));
    flying.add_component<BoxCollider>().size = Vec3(1);
  }
  Autoplay bot(Autoplay::Strategy::collect);
  InputSystem& input = f.t.engine.input();
  bot.step(f.scene, 0, input);
  input.dispatch();
  return input.touchscreen().pressed() ? input.touchscreen().position() : Vec2(-1);
}

TEST(AutoplayTest, TheFingerAimsAtTheRoadPastFlyingBodies) {
  const Vec2 clear = first_press(false);
  ASSERT_GT(clear.x, 0) << "the bot pressed";
  EXPECT_NE(clear.x, 360) << "off the screen's centre, or the test shows nothing";
  EXPECT_EQ(first_press(true), clear);
}

// A window smaller than the game's view (a desktop screen too short for it) shows the same
// picture scaled down: the bot presses the same place on it.
TEST(AutoplayTest, TheFingerPressesTheSamePlaceOnASmallerWindow) {
  const Vec2 full = first_press(false);
  const Vec2 small = first_press(false, Vec2(432, 768));
  EXPECT_NEAR(small.x / 432, full.x / 720, 1e-4f);
  EXPECT_NEAR(small.y / 768, full.y / 1280, 1e-4f);
}

// A kind of cutter the bot has never heard of: it knows only what the object says it does.
class Blade : public Component, public RoadObject {
 public:
  RoadObjectView road_view() const override { return {.effect = RoadEffect::cuts_hair}; }
};

// Which way the bot's finger first moves across the screen with a blade 1.1 right of the
// running runner's lane, a little way ahead: < 0 left, > 0 right.
float first_move(Autoplay::Strategy strategy) {
  GameFixture f;
  f.begin();
  test::set_field(*f.runner, "spinmode", Run);
  f.anim->speed = 1;
  f.runner->speed = 0;
  GameObject& blade = f.scene.create_object("blade");
  blade.transform().set_position(f.runner->transform().position() + Vec3(1.1f, 0, 6));
  blade.add_component<Blade>();
  Autoplay bot(strategy);
  Vec2 pressed(-1), moved(-1);
  InputSystem& input = f.t.engine.input();
  input.touch_events.subscribe([&](const TouchEvent& e) {
    if (e.kind != TouchEvent::up) (e.kind == TouchEvent::down ? pressed : moved) = e.position;
  });
  for (long long step = 0; step < 2; ++step) {
    bot.step(f.scene, step, input);
    input.dispatch();
  }
  EXPECT_GT(pressed.x, 0) << "the bot pressed";
  EXPECT_GT(moved.x, 0) << "and moved its finger";
  return moved.x - pressed.x;
}

TEST(AutoplayTest, ItSteersByWhatAnObjectSaysItDoes) {
  EXPECT_LT(first_move(Autoplay::Strategy::collect), 0) << "away from the blade";
  EXPECT_GT(first_move(Autoplay::Strategy::reckless), 0) << "into the blade";
}

}  // namespace
}  // namespace tr
