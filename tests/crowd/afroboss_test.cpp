// The boss: watches the runner, and is launched once, as a whole ragdoll, when the runner
// strikes, with an impulse that grows with the hair length.
#include "crowd/afroboss.h"

#include <gtest/gtest.h>

#include "crowd/crowd_scene.h"
#include "support/set_field.h"

namespace tr {
namespace {

using test::CrowdScene;

constexpr float kPush = 30;

struct Boss {
  afroboss* b;
  GameObject* root;
  Animator* anim;
  Rigidbody* extra;
  std::vector<Rigidbody*> bodies;
};

// The boss's root carries the component and the animator; its body tagged "afrobossroot" and
// a limb below it are the ragdoll, left non-kinematic by the template so that start fixes them.
Boss make_boss(CrowdScene& w, const Vec3& at) {
  Boss b{};
  b.root = &w.scene.create_object("boss");
  b.root->transform().set_position(at);
  b.anim = &b.root->add_component<Animator>();
  b.b = &b.root->add_component<afroboss>();
  GameObject& body = w.scene.create_object("body", &b.root->transform());
  body.set_tag(tags::afrobossroot);
  GameObject& limb = w.scene.create_object("limb", &body.transform());
  for (GameObject* part : {&body, &limb})
    b.bodies.push_back(&part->add_component<Rigidbody>());
  b.extra = b.bodies[1];
  b.b->anim = b.anim;
  b.b->rb = b.extra;
  b.b->pushstreange = kPush;
  return b;
}

class AfrobossTest : public ::testing::Test {
 protected:
  test::TestEngine t;
  CrowdScene w{t};
};

TEST_F(AfrobossTest, HoldsItsRagdollAndWatchesTheRunnerUntilTheStrike) {
  w.runner->transform().set_position(Vec3(10, 0, 0));
  Boss b = make_boss(w, Vec3(0, 0, 0));
  w.step();
  for (Rigidbody* rb : b.bodies) {
    EXPECT_TRUE(rb->is_kinematic());
    EXPECT_EQ(rb->pending().impulse, Vec3(0));
  }
  EXPECT_TRUE(b.anim->enabled());
  EXPECT_VEC3_NEAR(b.root->transform().forward(), Vec3(1, 0, 0));
}

TEST_F(AfrobossTest, LaunchedOnceWithAFactorOfTheHairLengthFromHalfUp) {
  struct Case {
    float length;
    float k;
  } cases[] = {{0.0f, 0.5f}, {0.2f, 0.5f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.6f, 1.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    test::TestEngine engine;
    CrowdScene scene(engine);
    Boss b = make_boss(scene, Vec3(0, 0, 50));
    scene.step();
    test::set_field(*scene.runner, "spinmode", BossStrike);
    test::set_field(*scene.roothair, "lengthcurrent", c.length);
    b.b->fixed_update();  // the boss's own step: the physics world would consume the push
    EXPECT_FALSE(b.anim->enabled());
    for (Rigidbody* rb : b.bodies) {
      EXPECT_FALSE(rb->is_kinematic());
      EXPECT_VEC3_NEAR(rb->pending().impulse, kPush * Vec3(0, 0.5f, 1) * c.k);
      EXPECT_EQ(rb->pending().force, Vec3(0));
      EXPECT_EQ(rb->game_object().layer(), kLooseBodyLayer);
    }
  }
}

TEST_F(AfrobossTest, NeverLaunchedASecondTime) {
  Boss b = make_boss(w, Vec3(0, 0, 50));
  w.step();
  test::set_field(*w.runner, "spinmode", BossStrike);
  test::set_field(*w.roothair, "lengthcurrent", 1.0f);
  // The boss's own steps only: a physics step would consume the pushes being compared.
  b.b->fixed_update();
  const Vec3 launch = b.bodies[0]->pending().impulse;
  ASSERT_NE(launch, Vec3(0));
  for (int i = 0; i < 3; ++i)
    b.b->fixed_update();  // still striking
  test::set_field(*w.runner, "spinmode", SpinMode::Run);
  b.b->fixed_update();
  test::set_field(*w.runner, "spinmode", BossStrike);
  b.b->fixed_update();
  b.b->fixed_update();
  // A second launch would show as a doubled impulse.
  for (Rigidbody* rb : b.bodies)
    EXPECT_EQ(rb->pending().impulse, launch);
}

}  // namespace
}  // namespace tr
