// Ragdolls authored in templates: bodies on a bone hierarchy held together by cone-twist and
// hinge joints. Held kinematic they follow their bones; let go they fall, collide with the
// ground and come to rest in one piece.
#include <cstring>

#include <gmock/gmock.h>

#include "physics_fixture.h"
#include "platform/physics/out_of_simulation.h"
#include "platform/physics/raycast.h"

namespace tr::test {
namespace {

// Builds a four-bone dummy from template text, then checks it held kinematic, knocked down, taken
// out of the simulation and run twice for equal results. Tests on the fixture's scene start with
// make_dummy and reach bones by path, and knock_down turns the held figure into a loose one. The
// remaining tests leave the dummy aside and look at single joints: a pendulum, a hanging chain and
// templates with faulty joint fields. The two layers let a ray skip the ground and mark bones that
// have been let go.
constexpr int kGroundLayer = 8;
constexpr int kLooseLayer = 11;

// Hips, spine, head and one leg; `colliders` says whether the ragdoll's colliders start on.
std::string dummy_json(bool colliders) {
  // Spliced in as a bare JSON boolean, so it must be the word true or false without quotes.
  const std::string on = colliders ? "true" : "false";
  // Paths in connected_body start below the template's root, hence "hips/spine" and not
  // "dummy/hips/spine". Positions are relative to the parent: the head's origin stands at 1 + 0.1
  // + 0.55 = 1.65 and its ball is centred 0.1 higher, at 1.75.
  return R"({
    "name": "dummy",
    "children": [{
      "name": "hips", "position": [0, 1, 0],
      "components": [
        {"type": "Rigidbody", "mass": 3, "kinematic": true},
        {"type": "BoxCollider", "enabled": )" +
         on + R"(, "size": [0.4, 0.2, 0.3]}],
      "children": [
        {"name": "spine", "position": [0, 0.1, 0],
         "components": [
           {"type": "Rigidbody", "mass": 2, "kinematic": true},
           {"type": "CapsuleCollider", "enabled": )" +
         on + R"(, "radius": 0.12, "height": 0.5, "center": [0, 0.25, 0]},
           {"type": "ConeTwistJoint", "connected_body": "hips", "axis": [0, 1, 0],
            "swing_axis": [1, 0, 0], "swing1_span": 30, "swing2_span": 30, "twist_span": 10}],
         "children": [
           {"name": "head", "position": [0, 0.55, 0],
            "components": [
              {"type": "Rigidbody", "mass": 1, "kinematic": true},
              {"type": "SphereCollider", "enabled": )" +
         on + R"(, "radius": 0.12, "center": [0, 0.1, 0]},
              {"type": "ConeTwistJoint", "connected_body": "hips/spine", "axis": [0, 1, 0],
               "swing1_span": 20, "swing2_span": 20, "twist_span": 20}]}]},
        {"name": "leg", "position": [0.1, -0.1, 0],
         "components": [
           {"type": "Rigidbody", "mass": 1.5, "kinematic": true},
           {"type": "CapsuleCollider", "enabled": )" +
         on + R"(, "radius": 0.08, "height": 0.6, "center": [0, -0.3, 0]},
           {"type": "HingeJoint", "connected_body": "hips", "axis": [1, 0, 0],
            "low": -10, "high": 90}]}]
    }]
  })";
}

// Bones are looked up again on each call and the result is dereferenced at once, so make_dummy has
// to run before bone, bones or knock_down. The order in bones is relied on: the hips come first,
// and they are the one bone without a joint.
class RagdollTest : public PhysicsTest {
 protected:
  GameObject& make_dummy(bool colliders, const Vec3& at) {
    ground(kGroundLayer);
    t.add_template("dummy", dummy_json(colliders));
    GameObject* dummy = scene.instantiate(*t.engine.templates().find("dummy"));
    EXPECT_NE(dummy, nullptr);
    dummy->transform().set_position(at);
    return *dummy;
  }
  GameObject& bone(const char* path) { return *scene.find(std::string("dummy/") + path); }
  std::vector<GameObject*> bones() {
    return {&bone("hips"), &bone("hips/spine"), &bone("hips/spine/head"), &bone("hips/leg")};
  }
  // The knock-down: bodies let go and pushed, moved onto the loose-body layer, colliders on.
  void knock_down() {
    for (GameObject* g : bones()) {
      auto* rb = g->get_component<Rigidbody>();
      rb->set_kinematic(false);
      // The same impulse goes to every bone, so the speed gained depends on mass: the head (mass
      // 1) gains 2 upward, the hips (mass 3) about 0.67. The joints have to even this out.
      rb->add_force(Vec3(0, 2, 1), ForceMode::impulse);
      g->set_layer(kLooseLayer);
      for (Collider* c : g->get_components<Collider>())
        c->set_enabled(true);
    }
  }
};

TEST_F(RagdollTest, HeldKinematicItFollowsItsAnimatedBones) {
  GameObject& dummy = make_dummy(true, Vec3(0));
  step(5);
  // All layers except the ground's: bit 8 is cleared and the others stay set.
  const LayerMask not_ground{~(1u << kGroundLayer)};
  const Ray down_at_head{Vec3(0, 10, 0), Vec3(0, -1, 0)};
  // The ray runs down the figure's middle line, so the head, centred at 1.75, is met before the
  // spine and hips below it.
  auto hit = raycast(scene, down_at_head, 100, not_ground);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->game_object().name(), "head");
  const Vec3 head_before = bone("hips/spine/head").transform().position();
  step(20);
  EXPECT_EQ(bone("hips/spine/head").transform().position(), head_before);  // no falling

  // As the animation does: the whole figure moves and the spine bends forward.
  dummy.transform().set_position(Vec3(3, 0, 0));
  bone("hips/spine").transform().set_local_euler_angles(Vec3(90, 0, 0));
  // A single step has to be enough for the colliders to catch up with the moved bones.
  step();
  EXPECT_FALSE(raycast(scene, down_at_head, 100, not_ground).has_value());
  const Vec3 head = bone("hips/spine/head").transform().position();
  // The bent spine lays the head out along z, so this ray comes in along z to meet the head before
  // the spine.
  hit = raycast(scene, Ray{head + Vec3(0, 0, 5), Vec3(0, 0, -1)}, 100, not_ground);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->game_object().name(), "head");
}

TEST_F(RagdollTest, KnockedDownItFallsOntoTheGroundAndComesToRestInOnePiece) {
  make_dummy(false, Vec3(0, 1.5f, 0));
  step(3);
  // Four bodies, three joints: spine to hips, head to spine, leg to hips. They are there even
  // while the colliders are off.
  EXPECT_EQ(world().constraint_count(), 3);
  std::vector<Vec3> local_before;
  for (GameObject* g : bones())
    local_before.push_back(g->transform().local_position());
  knock_down();
  // It comes to rest within ten seconds. A limb held off the ground by its joint creeps now and
  // then afterwards (the joint's limit gives a little), so rest is looked for, not sampled.
  auto at_rest = [&] {
    for (GameObject* g : bones())
      if (glm::length(g->get_component<Rigidbody>()->velocity()) >= 0.05f) return false;
    return true;
  };
  // At 0.02 s a step this is 6 s; the loop below adds up to 200 steps, or 4 s, for the ten in all.
  step(300);
  int waited = 0;
  while (!at_rest() && waited < 200) {
    step();
    ++waited;
  }
  EXPECT_TRUE(at_rest()) << "still moving 10 s after the knock-down";
  EXPECT_EQ(world().constraint_count(), 3);
  for (size_t i = 0; i < bones().size(); ++i) {
    GameObject* g = bones()[i];
    SCOPED_TRACE(g->name());
    const Vec3 p = g->transform().position();
    EXPECT_GT(p.y, -0.05f);  // on the ground, not through it
    EXPECT_LT(p.y, 0.6f);    // lying down
    EXPECT_GT(p.z, 0.1f);    // pushed forward
    // The joints held: each bone sits where it was on its parent.
    if (i > 0) {
      // The hips are left out because their parent is the dummy's root, which has no body and does
      // not fall with them, so their local position is bound to change.
      EXPECT_LT(glm::distance(g->transform().local_position(), local_before[i]), 0.05f);
    }
  }
}

TEST_F(RagdollTest, TakenOutOfTheSimulationMidFallItStaysPutWithItsObjects) {
  GameObject& dummy = make_dummy(false, Vec3(0, 1.5f, 0));
  step(3);
  knock_down();
  step(10);  // in the air, still moving
  // Had the figure already come to rest, staying put afterwards would prove nothing.
  ASSERT_GT(glm::length(bone("hips").get_component<Rigidbody>()->velocity()), 0.5f);
  take_out_of_simulation(dummy);
  std::vector<Vec3> pose;
  for (GameObject* g : bones())
    pose.push_back(g->transform().position());
  // 1.2 s, long enough for a bone that was still simulated to move visibly from its pose.
  step(60);
  for (size_t i = 0; i < bones().size(); ++i) {
    GameObject* g = bones()[i];
    SCOPED_TRACE(g->name());
    EXPECT_EQ(g->transform().position(), pose[i]) << "it keeps the pose it had";
    EXPECT_FALSE(g->get_component<Rigidbody>()->enabled());
    // Written to pass for the hips too, which have no joint to look at.
    EXPECT_FALSE(g->get_component<Joint>() && g->get_component<Joint>()->enabled());
    for (Collider* c : g->get_components<Collider>())
      EXPECT_FALSE(c->enabled());
  }
  EXPECT_EQ(scene.find("dummy/hips/spine/head"), &bone("hips/spine/head"));
  EXPECT_EQ(world().collision_object_count(), 1) << "only the ground: no part stays behind";
  EXPECT_EQ(world().constraint_count(), 0);
  const LayerMask not_ground{~(1u << kGroundLayer)};
  const Vec3 hips = bone("hips").transform().position();
  EXPECT_FALSE(raycast(scene, Ray{hips + Vec3(0, 5, 0), Vec3(0, -1, 0)}, 100, not_ground));
}

TEST_F(RagdollTest, TwoRunsOfRagdollsThrownTogetherAreBitIdentical) {
  // Each run builds its own engine and scene, so no state carries over from the first to the
  // second.
  auto run = [](std::vector<float>& out) {
    TestEngine te;
    Scene s(te.engine);
    GameObject& floor = s.create_object("floor");
    floor.transform().set_position(Vec3(0, -0.5f, 0));
    floor.add_component<BoxCollider>().size = Vec3(40, 1, 40);
    te.add_template("dummy", dummy_json(true));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 3; ++i) {
      GameObject* d = s.instantiate(*te.engine.templates().find("dummy"));
      d->transform().set_position(Vec3(0.4f * static_cast<float>(i), 0.5f * i, -1.5f * i));
      for (Rigidbody* rb : d->get_components_in_children<Rigidbody>()) {
        rb->set_kinematic(false);
        // Across the three dummies the push along z is 3, 1 and -1, and along x 0, 0.5 and 1, so
        // no two take the same path.
        rb->add_force(Vec3(0.5f * i, 1, 3.0f - 2.0f * i), ForceMode::impulse);
        bodies.push_back(rb);
      }
    }
    te.step(s, 250);
    for (Rigidbody* rb : bodies) {
      const Vec3 p = rb->transform().position();
      const glm::quat q = rb->transform().rotation().quat();
      const Vec3 v = rb->velocity();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
    }
  };
  std::vector<float> first, second;
  run(first);
  run(second);
  // Three dummies, four bodies, ten floats each: 120. Without this, two empty results would
  // compare as equal.
  ASSERT_EQ(first.size(), 3u * 4u * 10u);
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_F(RagdollTest, JointWithoutConnectedBodyHoldsToTheWorld) {
  GameObject& bob = object("bob", Vec3(0, 5, 0));
  sphere(bob, 0.2f);
  Rigidbody& rb = body(bob);
  auto& hinge = bob.add_component<HingeJoint>();
  // The pivot is one unit above the ball, at (0, 6, 0), which makes a pendulum of length 1.
  hinge.anchor = Vec3(0, 1, 0);
  hinge.axis = Vec3(0, 0, 1);
  hinge.low = -170;
  hinge.high = 170;
  // A speed of 3 lifts the ball by about 9 / (2 * 9.81) = 0.46, a swing of some 57 degrees. That
  // is well inside the hinge's limits and takes x to about 0.84.
  rb.set_velocity(Vec3(3, 0, 0));
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    step();
    widest = std::max(widest, std::abs(bob.transform().position().x));
    EXPECT_NEAR(glm::distance(bob.transform().position(), Vec3(0, 6, 0)), 1, 0.02f);
  }
  // A ball that never swung would pass the distance check as well, so the swing itself is checked.
  EXPECT_GT(widest, 0.5f);
}

// How far a hanging chain of five balls, a heavy one at the end, stretches past its length when
// swung, with the world's solver making `passes` passes per step.
float chain_stretch(int passes) {
  TestEngine te;
  te.engine.physics().solver_iterations = passes;
  Scene s(te.engine);
  Rigidbody* above = nullptr;
  std::vector<GameObject*> links;
  for (int i = 0; i < 5; ++i) {
    GameObject& g = s.create_object("link" + std::to_string(i));
    // Links hang at 9.5, 9, 8.5, 8 and 7.5. Each anchor, 0.5 above its own link, falls on the
    // centre of the link above, and the first falls on (0, 10, 0).
    g.transform().set_position(Vec3(0, 10 - 0.5f * static_cast<float>(i + 1), 0));
    g.add_component<SphereCollider>().radius = 0.1f;
    Rigidbody& rb = g.add_component<Rigidbody>();
    // The last link weighs 40 times the others, a load that an iterative solver needs many passes
    // to hold.
    rb.mass = i == 4 ? 20.0f : 0.5f;
    auto& hinge = g.add_component<HingeJoint>();
    hinge.anchor = Vec3(0, 0.5f, 0);
    hinge.axis = Vec3(0, 0, 1);
    hinge.low = -170;
    hinge.high = 170;
    // Null for the first link, which pins the chain to the world; after that it is the body made
    // in the round before.
    hinge.connected_body = above;
    above = &rb;
    links.push_back(&g);
  }
  links.back()->get_component<Rigidbody>()->set_velocity(Vec3(8, 0, 0));
  float worst = 0;
  for (int k = 0; k < 60; ++k) {
    te.step(s, 1);
    worst = std::max(worst, glm::distance(links.back()->transform().position(), Vec3(0, 10, 0)));
  }
  // 2.5 is the chain's length at rest, five links of 0.5, so what remains is the worst stretch
  // seen after any step.
  return worst - 2.5f;
}

TEST_F(RagdollTest, TheWorldsSolverPassesHoldJointsTighterTheMoreThereAre) {
  const float few = chain_stretch(1);
  const float many = chain_stretch(30);
  // Comparing the two runs as a ratio avoids tying the test to an exact stretch.
  EXPECT_GT(few, 4 * many) << "one pass: " << few << ", thirty: " << many;
}

TEST_F(RagdollTest, BadJointsAreContentErrorsNamingTheField) {
  struct Case {
    const char* json;
    const char* field;
    const char* message_part;
  };
  const Case cases[] = {
      {R"({"name": "r", "children": [{"name": "a", "components": [{"type": "Rigidbody"}]},
          {"name": "b", "components": [{"type": "Rigidbody"},
            {"type": "HingeJoint", "connected_body": "a", "low": 50, "high": 10}]}]})",
       "HingeJoint.high", "below low"},
      {R"({"name": "r", "children": [{"name": "a", "components": [{"type": "Rigidbody"}]},
          {"name": "b", "components": [{"type": "ConeTwistJoint", "connected_body": "a"}]}]})",
       "ConeTwistJoint.connected_body", "no Rigidbody"},
      {R"({"name": "r", "components": [{"type": "Rigidbody"},
          {"type": "HingeJoint", "connected_body": "."}]})",
       "HingeJoint.connected_body", "another object"},
      {R"({"name": "r", "components": [{"type": "Rigidbody"},
          {"type": "ConeTwistJoint", "axis": [0, 0, 0]}]})",
       "ConeTwistJoint.axis", "zero"},
      {R"({"name": "r", "components": [{"type": "Rigidbody"},
          {"type": "ConeTwistJoint", "twist_span": 200}]})",
       "ConeTwistJoint.twist_span", "0 to 180"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Validation runs over the engine's templates, so a new engine keeps the faults of earlier
    // cases out of the count.
    TestEngine fresh;
    const std::string name = "bad" + std::to_string(i++);
    auto errors = fresh.engine.templates().add_text(name, c.json, false, name + ".json");
    // A fault may show when the text is added or only on validation. The second stage runs only if
    // the first found nothing, so either may supply the one error expected.
    if (errors.empty()) errors = fresh.engine.templates().validate(fresh.engine);
    // Stops the test here if the count is off, since the lines below read the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, name + ".json");
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_THAT(errors[0].message, ::testing::HasSubstr(c.message_part));
  }
}

}  // namespace
}  // namespace tr::test
