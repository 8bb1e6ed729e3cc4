// What a step may leave alone without changing what game code sees: pairs of triggers and plain
// colliders that did not move keep their overlap, a collider rescaled every step keeps its
// pairs, and a kinematic body that meets nothing rests until a simulated body needs it.
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace tr::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

class RestingTest : public PhysicsTest {};

TEST_F(RestingTest, StillTriggerAndPlainColliderStayUntilEitherMoves) {
  // A plain collider (no body) inside a trigger: neither is simulated, both are left alone.
  GameObject& zone = object("zone");
  box(zone, Vec3(2), true);
  Listener& heard = listen(zone);
  GameObject& post = object("post", Vec3(0.5f, 0, 0));
  box(post, Vec3(0.5f));
  step(5);
  EXPECT_THAT(heard.names(),
              ElementsAre("enter post", "stay post", "stay post", "stay post", "stay post"));
  heard.events.clear();
  // Out by game code, just past the zone's face: their boxes still touch, their shapes not.
  post.transform().set_position(Vec3(1.26f, 0, 0));
  step(3);
  EXPECT_THAT(heard.names(), ElementsAre("exit post"));
  heard.events.clear();
  zone.transform().set_position(Vec3(0.2f, 0, 0));  // the trigger comes back over it
  step(2);
  EXPECT_THAT(heard.names(), ElementsAre("enter post", "stay post"));
}

TEST_F(RestingTest, TriggerRescaledEveryStepKeepsItsPairsAndReachesNewOnes) {
  GameObject& halo = object("halo");
  sphere(halo, 0.5f, true);
  Listener& heard = listen(halo);
  GameObject& near = object("near", Vec3(0.8f, 0, 0));  // inside from the start
  sphere(near, 0.4f);
  GameObject& far = object("far", Vec3(3, 0, 0));  // met once the halo is 2.6 across
  sphere(far, 0.4f);
  for (int i = 1; i <= 10; ++i) {
    halo.transform().set_local_scale(Vec3(1 + 0.5f * static_cast<float>(i)));  // radius 0.75..3
    step();
  }
  std::vector<std::string> with_near, with_far;
  for (const auto& e : heard.events)
    (e.other == "near" ? with_near : with_far).push_back(e.what);
  ASSERT_EQ(with_near.size(), 10u);
  EXPECT_EQ(with_near.front(), "enter");
  EXPECT_THAT(std::vector<std::string>(with_near.begin() + 1, with_near.end()), Each("stay"));
  // Radius 0.5 * scale reaches 2.6 past scale 5.2: the ninth step (5.5) is the first.
  EXPECT_THAT(with_far, ElementsAre("enter", "stay"));
  heard.events.clear();
  halo.transform().set_local_scale(Vec3(1));
  step();
  EXPECT_THAT(heard.names(), ElementsAre("exit far", "stay near"));
}

TEST_F(RestingTest, KinematicAnchorWakesWhereItIsWhenItsBobIsLetGo) {
  // A kinematic anchor with no collider holds a bob on a joint. While the bob is kinematic too
  // nothing needs the anchor; once the bob is let go the joint holds from where the anchor is.
  GameObject& anchor = object("anchor", Vec3(0, 6, 0));
  body(anchor, true);
  GameObject& bob = object("bob", Vec3(0, 5, 0));
  sphere(bob, 0.2f);
  Rigidbody& rb = body(bob, true);
  auto& joint = bob.add_component<ConeTwistJoint>();
  joint.connected_body = anchor.get_component<Rigidbody>();
  joint.anchor = Vec3(0, 1, 0);
  joint.axis = Vec3(0, 1, 0);
  step(3);
  anchor.transform().set_position(Vec3(10, 6, 0));
  bob.transform().set_position(Vec3(10, 5, 0));
  step(3);
  rb.set_kinematic(false);
  for (int i = 0; i < 50; ++i) {
    step();
    EXPECT_NEAR(glm::distance(bob.transform().position(), Vec3(10, 6, 0)), 1, 0.05f) << i;
  }
  // The anchor moving drags the bob along.
  for (int i = 1; i <= 50; ++i) {
    anchor.transform().set_position(Vec3(10 + 0.02f * static_cast<float>(i), 6, 0));
    step();
  }
  EXPECT_GT(bob.transform().position().x, 10.5f);
  EXPECT_NEAR(glm::distance(bob.transform().position(), anchor.transform().position()), 1, 0.1f);
}

TEST_F(RestingTest, BodyWithoutPartsRescaledKeepsItsTriggerPairs) {
  // A hair segment's make-up: a kinematic body whose only collider is a trigger, rescaled and
  // moved every step as the chain shapes it, passing through a gate.
  GameObject& gate = object("gate");
  box(gate, Vec3(1, 4, 4), true);
  Listener& heard = listen(gate);
  GameObject& segment = object("segment", Vec3(-3, 0, 0));
  body(segment, true);
  sphere(segment, 0.25f, true);
  for (int i = 0; i <= 12; ++i) {
    segment.transform().set_position(Vec3(-3 + 0.5f * static_cast<float>(i), 0, 0));
    segment.transform().set_local_scale(Vec3(1 + 0.1f * static_cast<float>(i % 3)));
    step();
  }
  std::vector<std::string> names = heard.names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "enter segment");
  EXPECT_EQ(names.back(), "exit segment");
  for (size_t i = 1; i + 1 < names.size(); ++i)
    EXPECT_EQ(names[i], "stay segment");
}

}  // namespace
}  // namespace tr::test
