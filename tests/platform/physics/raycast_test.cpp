// Raycasts: the nearest non-trigger collider on the mask's layers, of any length, with the
// point, normal, distance and collider of the hit; rays that cannot be cast hit nothing.
#include <limits>

#include "physics_fixture.h"
#include "platform/physics/raycast.h"

namespace tr::test {
namespace {

class RaycastTest : public PhysicsTest {
 protected:
  // Boxes of size 1 along +z at z = 5 (layer 3), 10 (layer 4) and 15 (layer 5), and a trigger
  // in front of them all.
  void build_row() {
    int layer = 3;
    for (float z : {5.0f, 10.0f, 15.0f}) {
      GameObject& g = object("box" + std::to_string(layer), Vec3(0, 0, z));
      g.set_layer(layer++);
      box(g);
    }
    box(object("fog", Vec3(0, 0, 2)), Vec3(2), true);
  }
};

TEST_F(RaycastTest, ReturnsTheNearestHitOnTheMasksLayersPastTriggers) {
  build_row();
  struct Case {
    LayerMask mask;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {LayerMask::all(), "box3", 4.5f},
      {LayerMask{(1u << 4) | (1u << 5)}, "box4", 9.5f},
      {LayerMask::of(5), "box5", 14.5f},
      {LayerMask::of(0), nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask.bits);
    const auto hit = raycast(scene, Ray{Vec3(0), Vec3(0, 0, 1)}, 100, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->game_object().name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
  }
}

TEST_F(RaycastTest, UnlimitedLengthReachesFarAndALimitStopsShort) {
  box(object("far", Vec3(0, -4000, 0)), Vec3(10, 1, 10));
  const Ray down{Vec3(0, 10, 0), Vec3(0, -1, 0)};
  const auto hit = raycast(scene, down);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 4009.5f, 0.01f);
  EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
  EXPECT_FALSE(raycast(scene, down, 100).has_value());
}

TEST_F(RaycastTest, RaysThatCannotBeCastHitNothing) {
  box(object("wall"), Vec3(10));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Ray rays[] = {{Vec3(0, 0, -20), Vec3(0)},
                      {Vec3(nan, 0, -20), Vec3(0, 0, 1)},
                      {Vec3(0, 0, -20), Vec3(nan, 0, 1)}};
  for (const Ray& r : rays)
    EXPECT_FALSE(raycast(scene, r).has_value());
  for (float max : {0.0f, -5.0f, nan})
    EXPECT_FALSE(raycast(scene, Ray{Vec3(0, 0, -20), Vec3(0, 0, 1)}, max).has_value());
  // A direction that is not unit length is still a direction.
  const auto hit = raycast(scene, Ray{Vec3(0, 0, -20), Vec3(0, 0, 7)});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 15, 1e-3f);
  // A scene without any collider has no world to ask.
  Scene empty(t.engine);
  EXPECT_FALSE(raycast(empty, Ray{}).has_value());
}

TEST_F(RaycastTest, SeesWhatGameCodePlacedSinceTheLastStep) {
  GameObject& post = object("post", Vec3(0, 0, 5));
  box(post);
  // Before any step.
  ASSERT_TRUE(raycast(scene, Ray{Vec3(0), Vec3(0, 0, 1)}).has_value());
  step();
  post.transform().set_position(Vec3(3, 0, 5));
  EXPECT_FALSE(raycast(scene, Ray{Vec3(0), Vec3(0, 0, 1)}).has_value());
  auto hit = raycast(scene, Ray{Vec3(3, 0, 0), Vec3(0, 0, 1)});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->game_object(), &post);
  post.get_component<BoxCollider>()->set_enabled(false);
  EXPECT_FALSE(raycast(scene, Ray{Vec3(3, 0, 0), Vec3(0, 0, 1)}).has_value());
  // A kinematic body moved by code, and one just made.
  GameObject& cart = object("cart", Vec3(-3, 0, 5));
  box(cart);
  body(cart, true);
  step();
  cart.transform().set_position(Vec3(-6, 0, 5));
  GameObject& fresh = object("fresh", Vec3(9, 0, 5));
  sphere(fresh);
  body(fresh);
  hit = raycast(scene, Ray{Vec3(-6, 0, 0), Vec3(0, 0, 1)});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->game_object(), &cart);
  EXPECT_FALSE(raycast(scene, Ray{Vec3(-3, 0, 0), Vec3(0, 0, 1)}).has_value());
  hit = raycast(scene, Ray{Vec3(9, 0, 0), Vec3(0, 0, 1)});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->game_object(), &fresh);
}

TEST_F(RaycastTest, FallingBodyIsHitWhereItIsNow) {
  GameObject& ball = object("ball", Vec3(0, 10, 0));
  sphere(ball);
  body(ball);
  step(40);
  const float y = ball.transform().position().y;
  ASSERT_LT(y, 8);
  const auto hit = raycast(scene, Ray{Vec3(0, -50, 0), Vec3(0, 1, 0)});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, y - 0.5f, 1e-3f);
}

TEST_F(RaycastTest, EachLayerIsHitWhereItsBodiesAreNowWhicheverRayCameFirst) {
  // Carts on two layers moved by code: a ray for one layer brings only its boxes up to date,
  // so a ray for the other after it must still find its cart where it is now, and not where
  // the broadphase saw it last.
  GameObject& a = object("a", Vec3(0, 0, 5));
  a.set_layer(6);
  box(a);
  body(a, true);
  GameObject& b = object("b", Vec3(0, 3, 5));
  b.set_layer(7);
  box(b);
  body(b, true);
  step();
  for (int round = 1; round <= 3; ++round) {
    for (const int first : {6, 7}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", a ray for layer " + std::to_string(first) +
                   " first");
      const float x = 10.0f * round + (first == 7 ? 5.0f : 0.0f);
      a.transform().set_position(Vec3(x, 0, 5));
      b.transform().set_position(Vec3(x, 3, 5));
      raycast(scene, Ray{Vec3(x, 0, 0), Vec3(0, 0, 1)}, 100, LayerMask::of(first));
      for (const auto& [cart, layer] : {std::pair{&a, 6}, std::pair{&b, 7}}) {
        const Vec3 at = cart->transform().position();
        const auto hit =
            raycast(scene, Ray{Vec3(at.x, at.y, 0), Vec3(0, 0, 1)}, 100, LayerMask::of(layer));
        ASSERT_TRUE(hit.has_value()) << cart->name();
        EXPECT_EQ(&hit->collider->game_object(), cart);
      }
      step();
    }
  }
}

TEST_F(RaycastTest, PartsOfABodyAreTestedByTheirOwnLayers) {
  GameObject& rig = object("rig");
  body(rig, true);
  GameObject& front = object("front", Vec3(0, 0, 5), &rig);
  front.set_layer(6);
  box(front);
  GameObject& back = object("back", Vec3(0, 0, 8), &rig);
  back.set_layer(7);
  box(back);
  const Ray ray{Vec3(0), Vec3(0, 0, 1)};
  auto hit = raycast(scene, ray, 100, LayerMask::of(7));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->game_object(), &back);
  hit = raycast(scene, ray);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->game_object(), &front);
}

}  // namespace
}  // namespace tr::test
