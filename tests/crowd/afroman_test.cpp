// Afromen: waking at 75, reacting within 20, rushing the whirling runner at a pace set by the
// hair length, the knock-away impulse by mode, and a knocked one left behind the camera costing
// the simulation nothing while it stays in the scene.
#include "crowd/afroman.h"

#include <gtest/gtest.h>

#include "crowd/crowd_scene.h"
#include "platform/physics/physics_world.h"
#include "support/set_field.h"

namespace tr {
namespace {

using test::CrowdScene;

// Builds enemies by hand in a CrowdScene, steps so that they start and wake, then forces the
// runner's mode or hair length through set_field. Movement and animator flags are read after a
// step. Knocks are made by calling on_trigger_enter or bonk directly, and their impulses are read
// before any further step, because a physics step would consume what is pending. Tests with a
// table of cases mostly build a new engine and scene per row, so that one row's knock or movement
// cannot reach the next.
constexpr float kPush = 4;

// Plain pointers to objects of a scene, usable only while that scene exists. bodies and
// ragdoll_colliders run in parallel: the same index means the same ragdoll part.
struct Enemy {
  afroman* a;
  GameObject* root;
  GameObject* model;
  Animator* anim;
  CapsuleCollider* capsule;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> ragdoll_colliders;
};

// An afroman as its template builds one: capsule trigger (on) on the root, the model with its
// animator and two kinematic ragdoll bodies with their colliders off.
Enemy make_afroman(CrowdScene& w, const Vec3& at) {
  Enemy e{};
  e.root = &w.scene.create_object("afroman");
  e.root->transform().set_position(at);
  e.a = &e.root->add_component<afroman>();
  e.capsule = &e.root->add_component<CapsuleCollider>();
  e.capsule->is_trigger = true;
  // The ragdoll parts hang below the model and not the root, so hiding the model of a sleeping
  // afroman hides them too, while the component on the root goes on running and can wake it.
  e.model = &w.scene.create_object("model", &e.root->transform());
  e.anim = &e.model->add_component<Animator>();
  // The hips come first, and the test of the ragdoll leaving the simulation relies on that when it
  // takes bodies.front() as the hips.
  for (const char* name : {"hips", "afro"}) {
    GameObject& part = w.scene.create_object(name, &e.model->transform());
    auto& rb = part.add_component<Rigidbody>();
    rb.set_kinematic(true);
    auto& sphere = part.add_component<SphereCollider>();
    sphere.set_enabled(false);
    e.bodies.push_back(&rb);
    e.ragdoll_colliders.push_back(&sphere);
  }
  e.a->anim = e.anim;
  e.a->coll = e.capsule;
  e.a->model = e.model;
  e.a->particle = w.fx;
  e.a->pushstreange = kPush;
  return e;
}

void expect_untouched(const Enemy& e) {
  EXPECT_TRUE(e.anim->enabled());
  EXPECT_TRUE(e.capsule->enabled());
  for (Rigidbody* rb : e.bodies) {
    EXPECT_TRUE(rb->is_kinematic());
    EXPECT_EQ(rb->pending().impulse, Vec3(0));
  }
}

// Expects the same full impulse on every body, not a share of it, and must be called before the
// next step. The capsule has to be off as well, while the ragdoll's own colliders take over.
void expect_knocked_away(const Enemy& e, const Vec3& impulse) {
  EXPECT_FALSE(e.anim->enabled());
  for (Rigidbody* rb : e.bodies) {
    EXPECT_FALSE(rb->is_kinematic());
    EXPECT_VEC3_NEAR(rb->pending().impulse, impulse);
    EXPECT_EQ(rb->pending().force, Vec3(0)) << "an afroman is knocked by an impulse";
    EXPECT_EQ(rb->game_object().layer(), kLooseBodyLayer);
  }
  for (Collider* c : e.ragdoll_colliders)
    EXPECT_TRUE(c->enabled());
  EXPECT_FALSE(e.capsule->enabled());
}

class AfromanTest : public ::testing::Test {
 protected:
  test::TestEngine t;
  // Declared after the engine it is built on, so it is also destroyed first.
  CrowdScene w{t};
};

// Both limits are exclusive: at exactly 75 the model stays hidden, and at exactly 20 the afroman
// is awake but does not run. All four stand in one scene, with the runner at the origin.
TEST_F(AfromanTest, SleepsAtSeventyFiveAndReactsOnlyWithinTwenty) {
  struct Case {
    float z;
    bool awake;
    bool runs;
  } cases[] = {
      {75.0f, false, false}, {74.9f, true, false}, {20.0f, true, false}, {19.9f, true, true}};
  test::set_field(*w.runner, "spinmode", Whirl);
  // With no hair the pace is at its highest. At full length it would be zero, and the check that
  // the reacting one moved could not hold.
  test::set_field(*w.roothair, "lengthcurrent", 0.0f);
  w.runner_anim->speed = 0.75f;
  std::vector<Enemy> enemies;
  for (const Case& c : cases)
    enemies.push_back(make_afroman(w, Vec3(0, 0, c.z)));
  w.step();
  for (size_t i = 0; i < enemies.size(); ++i) {
    const Case& c = cases[i];
    const Enemy& e = enemies[i];
    SCOPED_TRACE(c.z);
    EXPECT_EQ(e.model->active_self(), c.awake);
    // An awake afroman takes over the runner's animator speed; the sleeping one keeps the default
    // of 1.
    EXPECT_EQ(e.anim->speed, c.awake ? 0.75f : 1.0f);
    EXPECT_EQ(e.anim->get_bool("run"), c.runs);
    EXPECT_EQ(e.root->transform().position().z < c.z, c.runs) << "only a reacting one moves";
  }
}

TEST_F(AfromanTest, GathersItsRagdollAgainWhenItWakes) {
  Enemy e = make_afroman(w, Vec3(0, 0, 30));
  w.step();
  // Hidden at start, so its model's bodies were not among the first gathering.
  EXPECT_EQ(e.a->rbs.size(), 2u);
  // The capsule on the root plus the two ragdoll spheres.
  EXPECT_EQ(e.a->colls.size(), 3u);
}

TEST_F(AfromanTest, RushesTheWhirlingRunnerFasterTheShorterTheHair) {
  struct Case {
    float length;
    float step;
  } cases[] = {{0.0f, 0.4f}, {0.8f, 0.2f}, {1.6f, 0.0f}};
  // The rows fit a step of 0.4 * (1 - length / 1.6): a length of 0.8 gives 0.4 * 0.5 = 0.2, and
  // 1.6 leaves no movement, though the run animation still plays and the afroman still turns.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    test::TestEngine engine;
    CrowdScene scene(engine);
    test::set_field(*scene.runner, "spinmode", Whirl);
    test::set_field(*scene.roothair, "lengthcurrent", c.length);
    scene.runner->transform().set_position(Vec3(3, 0, 0));
    Enemy e = make_afroman(scene, Vec3(3, 0, 10));
    // Starts out facing +x, so the final facing of -z can only come from turning to the runner.
    e.root->transform().set_euler_angles(Vec3(0, 90, 0));
    scene.step();
    EXPECT_TRUE(e.anim->get_bool("run"));
    EXPECT_VEC3_NEAR(e.root->transform().position(), Vec3(3, 0, 10 - c.step));
    EXPECT_VEC3_NEAR(e.root->transform().forward(), Vec3(0, 0, -1));  // turned to the runner
  }
}

TEST_F(AfromanTest, ARunnerAtItsVeryPositionLeavesItWhereItIs) {
  test::set_field(*w.runner, "spinmode", Whirl);
  // The pace here is the full 0.4, so standing still comes from the zero distance and not from the
  // hair length.
  test::set_field(*w.roothair, "lengthcurrent", 0.0f);
  w.runner->transform().set_position(Vec3(1, 0, 10));
  Enemy e = make_afroman(w, Vec3(1, 0, 10));
  e.root->transform().set_euler_angles(Vec3(0, 90, 0));
  w.step();
  EXPECT_TRUE(e.anim->get_bool("run"));
  EXPECT_EQ(e.root->transform().position(), Vec3(1, 0, 10));
  // There is no direction to turn to, so the initial facing of +x must survive.
  EXPECT_VEC3_NEAR(e.root->transform().forward(), Vec3(1, 0, 0));
}

TEST_F(AfromanTest, PlaysItsAttackWhileTheRunnerSpinsOnTheSpot) {
  test::set_field(*w.runner, "spinmode", IntroSpin);
  Enemy e = make_afroman(w, Vec3(0, 0, 10));
  w.step();
  EXPECT_TRUE(e.anim->get_bool("attack"));
  EXPECT_FALSE(e.anim->get_bool("run"));
  EXPECT_VEC3_NEAR(e.root->transform().position(), Vec3(0, 0, 10));
}

TEST_F(AfromanTest, ReactsToContactOnlyInWhirlAndIntroSpin) {
  struct Case {
    int mode;
    const char* tag;
    bool knocked;
  } cases[] = {{SpinMode::Run, tags::Hair, false}, {BossStrike, tags::Hair, false},
               {Dead, tags::Player, false},        {SpinMode::Ready, tags::Hair, false},
               {Whirl, tags::stickman, false},     {Whirl, tags::Hair, true},
               {IntroSpin, tags::Player, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " in mode " << c.mode);
    test::TestEngine engine;
    CrowdScene scene(engine);
    Enemy e = make_afroman(scene, Vec3(0, 0, 10));
    // Starting and waking happen while the mode is still Run, so the hook alone acts in the mode
    // under test.
    scene.step();
    test::set_field(*scene.runner, "spinmode", c.mode);
    e.a->on_trigger_enter(scene.toucher(Vec3(-1, 0, 10), c.tag));
    if (c.knocked) {
      EXPECT_FALSE(e.anim->enabled());
      EXPECT_EQ(scene.effects_on_camera(), 1);
    } else {
      expect_untouched(e);
      EXPECT_EQ(scene.effects_on_camera(), 0);
    }
  }
}

// On the spot, the horizontal part is a unit direction away from the contact times 2, with 3
// upward. A contact 2 units away at +z therefore still gives -2 and not -4. Scaled by kPush, the
// first row expects (8, 12, 0).
TEST_F(AfromanTest, SpinningOnTheSpotThrowsItAwayFromTheContactWhirlingThrowsItForward) {
  struct Case {
    int mode;
    Vec3 contact;  // relative to the afroman
    Vec3 impulse;  // per unit of pushstreange
  } cases[] = {
      {IntroSpin, {-1, 0, 0}, {2, 3, 0}},  // touched from -x: flies toward +x, and up
      {IntroSpin, {0, 0, 2}, {0, 3, -2}},
      {IntroSpin, {0, 0, 0}, {0, 3, 0}},  // a contact at its very position only lifts it
      {Whirl, {-1, 0, 0}, {0, 1, 2}},     // whatever the side: up and forward
      {Whirl, {1, 0, 0}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << c.mode << " contact x " << c.contact.x << " z " << c.contact.z);
    test::TestEngine engine;
    CrowdScene scene(engine);
    Enemy e = make_afroman(scene, Vec3(0, 0, 10));
    scene.step();
    test::set_field(*scene.runner, "spinmode", c.mode);
    const Vec3 at = e.root->transform().position();
    e.a->on_trigger_enter(scene.toucher(at + c.contact));
    expect_knocked_away(e, c.impulse * kPush);
    // Guards the row with the contact at the afroman's own position, where normalizing a zero
    // direction would give NaN.
    for (Rigidbody* rb : e.bodies)
      EXPECT_TRUE(is_finite(rb->pending().impulse));
    // Must stop the test on failure, since the loop below would check nothing if no effect had
    // been made.
    ASSERT_EQ(scene.effects_on_camera(), 1);
    for (Transform* child : scene.camera->transform().children())
      if (child->game_object().name() == "fx")
        EXPECT_VEC3_NEAR(child->position(), at + Vec3(0, 3, -2));
  }
}

TEST_F(AfromanTest, BonkUsesTheModeOfTheMomentNotTheCaller) {
  Enemy e = make_afroman(w, Vec3(0, 0, 10));
  w.step();
  test::set_field(*w.runner, "spinmode", Whirl);
  // In Whirl the argument has no influence: the result is (0, 4, 8), as for a contact from the
  // side.
  e.a->bonk(Vec3(5, 5, 5));
  expect_knocked_away(e, Vec3(0, 1, 2) * kPush);
}

TEST_F(AfromanTest, KnockedAndWellBehindTheCameraItsRagdollLeavesTheSimulationButItStays) {
  struct Case {
    bool knocked;
    float camera_past_hips;  // how far the camera's z is beyond the hips'
    bool out;
  } cases[] = {
      {true, 9.5f, false}, {true, 10.5f, true}, {true, 40.0f, true}, {false, 40.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "knocked " << c.knocked << " camera past " << c.camera_past_hips);
    test::TestEngine engine;
    CrowdScene scene(engine);
    Enemy e = make_afroman(scene, Vec3(0, 0, 10));
    scene.step();
    if (c.knocked) {
      test::set_field(*scene.runner, "spinmode", Whirl);
      e.a->bonk(Vec3(0));
    }
    // Lets the knocked ragdoll enter the simulation before its objects are counted. The camera is
    // still far behind the afroman, so nothing is taken out yet.
    scene.step(5);
    const PhysicsWorld& world = scene.scene.system<PhysicsWorld>();
    const int objects = world.collision_object_count();
    // Read only now because a knocked ragdoll has been flying for five steps and its hips have
    // left the root's position.
    const Vec3 hips = e.bodies.front()->transform().position();
    scene.camera->transform().set_position(Vec3(0, 20, hips.z + c.camera_past_hips));
    scene.step();
    // Taken after the step in which the ragdoll may be switched off, so that any later difference
    // means the bodies are still being simulated.
    std::vector<Vec3> pose;
    for (Rigidbody* rb : e.bodies)
      pose.push_back(rb->transform().position());
    scene.step(10);

    EXPECT_EQ(scene.scene.find("afroman"), e.root) << "it never removes itself";
    EXPECT_TRUE(e.model->active_self()) << "still shown";
    // One collision object per body disappears, so the count falls by 2 when the ragdoll is out
    // and is otherwise unchanged.
    EXPECT_EQ(world.collision_object_count(),
              objects - (c.out ? static_cast<int>(e.bodies.size()) : 0));
    for (size_t i = 0; i < e.bodies.size(); ++i) {
      Rigidbody* rb = e.bodies[i];
      EXPECT_EQ(rb->enabled(), !c.out);
      // Off in two different cases: never switched on for an afroman that was not knocked, and
      // switched off again for one that was left behind.
      EXPECT_EQ(e.ragdoll_colliders[i]->enabled(), c.knocked && !c.out);
      const bool moved = rb->transform().position() != pose[i];
      EXPECT_EQ(moved, c.knocked && !c.out) << "only a knocked one near the camera tumbles on";
    }
  }
}

}  // namespace
}  // namespace tr
