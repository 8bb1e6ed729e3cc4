// Stickmen: waking at 75, standing then turning, walking with its edge bounce, falling off the
// road, the knock-down by the hair with its coin and hit effect, removal behind the camera, and
// far sleepers kept out of the step.
#include "crowd/stickman.h"

#include <cmath>

#include <gtest/gtest.h>

#include "crowd/crowd_scene.h"
#include "crowd/money.h"
#include "crowd/sleeping_stickmen.h"
#include "support/set_field.h"

namespace tr {
namespace {

using test::CrowdScene;

constexpr float kPush = 10;

// A stickman as its template builds one: capsule trigger (off) on the root, the model with its
// animator, and two ragdoll bodies held kinematic with their colliders off.
struct Figure {
  stickman* s;
  GameObject* root;
  GameObject* model;
  Animator* anim;
  CapsuleCollider* capsule;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> ragdoll_colliders;
};

Figure make_stickman(CrowdScene& w, const Vec3& at) {
  Figure f{};
  f.root = &w.scene.create_object("stickman");
  f.root->set_tag(tags::stickman);
  f.root->transform().set_position(at);
  f.s = &f.root->add_component<stickman>();
  f.capsule = &f.root->add_component<CapsuleCollider>();
  f.capsule->is_trigger = true;
  f.capsule->set_enabled(false);
  f.model = &w.scene.create_object("model", &f.root->transform());
  f.anim = &f.model->add_component<Animator>();
  for (const char* name : {"hips", "head"}) {
    GameObject& part = w.scene.create_object(name, &f.model->transform());
    part.transform().set_local_position(Vec3(0, name[1] == 'i' ? 1.0f : 1.8f, 0));
    auto& rb = part.add_component<Rigidbody>();
    rb.set_kinematic(true);
    auto& box = part.add_component<BoxCollider>();
    box.set_enabled(false);
    f.bodies.push_back(&rb);
    f.ragdoll_colliders.push_back(&box);
  }
  stickman& s = *f.s;
  s.anim = f.anim;
  s.hips = f.bodies[0];
  s.coll = f.capsule;
  s.model = f.model;
  s.stickmanm = &f.model->transform();
  s.Coin = w.coin;
  s.particle = w.fx;
  s.pushstreange = kPush;
  s.stand = false;
  s.speed = Vec3(0);
  return f;
}

void expect_upright(const Figure& f) {
  EXPECT_TRUE(f.anim->enabled());
  for (Rigidbody* rb : f.bodies) {
    EXPECT_TRUE(rb->is_kinematic());
    EXPECT_EQ(rb->pending().force, Vec3(0));
    EXPECT_EQ(rb->game_object().layer(), 0);
  }
  for (Collider* c : f.ragdoll_colliders)
    EXPECT_FALSE(c->enabled());
}

// Down as a ragdoll: animator off, every body free, pushed by `force` and on the loose-body
// layer, every ragdoll collider on and the capsule off.
void expect_knocked_down(const Figure& f, const Vec3& force) {
  EXPECT_FALSE(f.anim->enabled());
  for (Rigidbody* rb : f.bodies) {
    EXPECT_FALSE(rb->is_kinematic());
    EXPECT_VEC3_NEAR(rb->pending().force, force);
    EXPECT_EQ(rb->pending().impulse, Vec3(0)) << "a stickman is pushed by a force, not an impulse";
    EXPECT_EQ(rb->game_object().layer(), kLooseBodyLayer);
  }
  for (Collider* c : f.ragdoll_colliders)
    EXPECT_TRUE(c->enabled());
  EXPECT_FALSE(f.capsule->enabled());
}

class StickmanTest : public ::testing::Test {
 protected:
  test::TestEngine t;
  CrowdScene w{t};
};

TEST_F(StickmanTest, SleepsAtSeventyFiveAndWakesJustInside) {
  struct Case {
    float z;
    bool awake;
  } cases[] = {{75.0f, false}, {74.9f, true}, {120.0f, false}};
  w.runner_anim->speed = 0.5f;
  std::vector<Figure> figures;
  for (const Case& c : cases) {
    figures.push_back(make_stickman(w, Vec3(0, 0, c.z)));
    figures.back().s->stand = true;
    figures.back().s->timetorun = 5;
  }
  w.step();
  for (size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    SCOPED_TRACE(cases[i].z);
    EXPECT_EQ(f.model->active_self(), cases[i].awake);
    EXPECT_EQ(f.capsule->enabled(), cases[i].awake);
    EXPECT_EQ(f.s->rbs.size(), cases[i].awake ? 2u : 0u);
    // The capsule and both ragdoll colliders.
    EXPECT_EQ(f.s->colls.size(), cases[i].awake ? 3u : 0u);
    EXPECT_EQ(f.anim->speed, cases[i].awake ? 0.5f : 1.0f);
    EXPECT_EQ(f.anim->get_bool("stand"), cases[i].awake) << "no behaviour while asleep";
  }
}

TEST_F(StickmanTest, AsleepItIsNeverRemovedEvenBehindTheCamera) {
  w.camera->transform().set_position(Vec3(0, 20, 100));
  Figure far = make_stickman(w, Vec3(0, 0, 80));
  Figure near = make_stickman(w, Vec3(0, 0, 70));
  // The frame's end removes what was marked: watch through references that turn empty.
  const Ref<GameObject> far_root(far.root), near_root(near.root);
  w.step();
  EXPECT_TRUE(far_root);
  EXPECT_FALSE(near_root);
}

// Far sleepers leave the step's walk; the runner coming near, at any speed it can move, wakes
// each on the very step its own test passes, as if it had tested every step.
TEST_F(StickmanTest, AFarSleeperWakesOnTheStepTheRunnerComesWithinSeventyFive) {
  struct Case {
    float start_z;
    float per_step;  // the runner's move towards it
  } cases[] = {{300, 0.3f}, {200, 4.0f}, {90, 9.9f}, {84.9f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start_z);
    w.runner->transform().set_position(Vec3(0));
    Figure f = make_stickman(w, Vec3(1, 0, c.start_z));
    w.step();
    EXPECT_EQ(f.s->enabled(), c.start_z < 85) << "out of the walk while far";
    int woke = -1, expected = -1;
    for (int step = 1; step < 2000 && woke < 0; ++step) {
      const Vec3 runner(0, 0, c.per_step * static_cast<float>(step));
      w.runner->transform().set_position(runner);
      if (expected < 0 && distance(f.root->transform().position(), runner) < 75) expected = step;
      w.step();
      if (f.model->active_self()) woke = step;
    }
    EXPECT_EQ(woke, expected);
    w.scene.destroy(*f.root);
    w.step();
  }
}

TEST_F(StickmanTest, SleepersRemovedWithTheirLevelAreForgotten) {
  std::vector<Ref<GameObject>> roots;
  for (int i = 0; i < 200; ++i)
    roots.emplace_back(make_stickman(w, Vec3(0, 0, 500 + static_cast<float>(i))).root);
  w.step();
  auto& sleepers = w.scene.system<SleepingStickmen>();
  EXPECT_EQ(sleepers.size(), 200u);
  for (const Ref<GameObject>& r : roots)
    w.scene.destroy(*r);
  w.step();
  // The next level's sleepers: adding them makes a pass over the list.
  for (int i = 0; i < 300; ++i)
    make_stickman(w, Vec3(0, 0, 900 + static_cast<float>(i)));
  w.step();
  EXPECT_LT(sleepers.size(), 500u);
  // The runner passing the removed ones' places drops the rest of them.
  for (int z = 400; z <= 1300; z += 5) {
    w.runner->transform().set_position(Vec3(0, 0, static_cast<float>(z)));
    w.step();
  }
  EXPECT_EQ(sleepers.size(), 0u) << "the new ones woke, the removed ones were dropped";
}

TEST_F(StickmanTest, StandsForTimetorunStepsThenTurnsAndWalksFromTheNextStep) {
  Figure f = make_stickman(w, Vec3(1, 0, 10));
  f.s->stand = true;
  f.s->timetorun = 3;
  f.s->speed = Vec3(0.1f, 0, 0.05f);
  const Vec3 start = f.root->transform().position();
  for (int i = 1; i <= 3; ++i) {
    f.anim->set_bool("stand", false);  // held true on every standing step, not only once
    w.step();
    SCOPED_TRACE(i);
    EXPECT_TRUE(f.anim->get_bool("stand"));
    EXPECT_TRUE(f.s->stand);
    EXPECT_EQ(f.root->transform().position(), start);
  }
  w.step();
  EXPECT_FALSE(f.anim->get_bool("stand"));
  EXPECT_FALSE(f.s->stand);
  EXPECT_VEC3_NEAR(f.model->transform().forward(), Vec3(0, 0, -1));
  EXPECT_VEC3_NEAR(f.model->transform().euler_angles(), Vec3(0, 180, 0));
  EXPECT_EQ(f.root->transform().position(), start) << "the turn step does not move";
  w.step();
  EXPECT_VEC3_NEAR(f.root->transform().position(), start + Vec3(0.1f, 0, 0.05f));
}

TEST_F(StickmanTest, InReadyItWakesButNeitherStandsDownNorWalks) {
  test::set_field(*w.runner, "spinmode", SpinMode::Ready);
  Figure standing = make_stickman(w, Vec3(0, 0, 10));
  standing.s->stand = true;
  Figure walking = make_stickman(w, Vec3(1, 0, 10));
  walking.s->speed = Vec3(0.1f, 0, 0);
  w.step(3);
  EXPECT_TRUE(standing.model->active_self());
  EXPECT_TRUE(standing.s->stand);
  EXPECT_FALSE(standing.anim->get_bool("stand"));
  EXPECT_EQ(walking.root->transform().position(), Vec3(1, 0, 10));
}

TEST_F(StickmanTest, WalkingBouncesAtTheEdgesAndDancersOnlyBounce) {
  struct Case {
    float x;
    float speed_x;
    bool dance;
    float speed_x_after;
    float x_after;
  } cases[] = {
      {2.66f, 0.1f, false, -0.1f, 2.56f},  // reverses and moves in the same step
      {-2.66f, -0.1f, false, 0.1f, -2.56f}, {2.7f, 0.1f, false, -0.1f, 2.6f},
      {2.6f, 0.1f, false, 0.1f, 2.7f},  // inside: walks on
      {2.6f, 0.1f, true, 0.1f, 2.6f},   // a dancer stands still
      {2.7f, 0.1f, true, -0.1f, 2.6f},  // a dancer on the edge still bounces once
  };
  std::vector<Figure> figures;
  for (const Case& c : cases) {
    figures.push_back(make_stickman(w, Vec3(c.x, 0, 10)));
    figures.back().s->speed = Vec3(c.speed_x, 0, 0.05f);
    figures.back().s->dance = c.dance;
  }
  w.step();
  for (size_t i = 0; i < figures.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "x " << c.x << " dance " << c.dance);
    const Vec3 p = figures[i].root->transform().position();
    EXPECT_FLOAT_EQ(figures[i].s->speed.x, c.speed_x_after);
    EXPECT_NEAR(p.x, c.x_after, 1e-5f);
    EXPECT_NEAR(p.z, c.dance && c.x == c.x_after ? 10.0f : 10.05f, 1e-5f);
  }
  // The bounced dancer is inside again: from now on it stays put.
  w.step(3);
  EXPECT_NEAR(figures.back().root->transform().position().x, 2.6f, 1e-5f);
}

TEST_F(StickmanTest, FallsOffTheSideItLeftByBeyondThreeButNotAtThree) {
  struct Case {
    float x;
    bool falls;
  } cases[] = {{3.01f, true}, {-3.01f, true}, {3.0f, false}, {-3.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    test::TestEngine engine;
    CrowdScene scene(engine);
    Figure f = make_stickman(scene, Vec3(c.x, 0, 10));
    f.s->stand = true;
    // Its own moments only: a physics step would consume the push being checked.
    f.s->start();
    f.s->fixed_update();
    if (!c.falls) {
      expect_upright(f);
      continue;
    }
    expect_knocked_down(f, Vec3(0.5f * c.x * kPush, 0, 0));
    EXPECT_EQ(f.s->rbs.front()->pending().force.x > 0, c.x > 0) << "away from the centre line";
    EXPECT_TRUE(scene.coins().empty()) << "falling off the road pays nothing";
    EXPECT_EQ(scene.effects_on_camera(), 0);
  }
}

TEST_F(StickmanTest, HairThrowsItAwayWithDoubledPushAlongTheRoadAndReleasesACoinAndAnEffect) {
  Figure f = make_stickman(w, Vec3(1, 0, 10));
  w.step();
  const Vec3 pos = f.root->transform().position();
  f.s->on_trigger_enter(w.toucher(pos + Vec3(3, 0, 3)));

  const float d = std::sqrt(0.5f);  // the hit comes from 45 degrees ahead and to the right
  expect_knocked_down(f, Vec3(-d * kPush, kPush, -2 * d * kPush));

  ASSERT_EQ(w.coins().size(), 1u);
  GameObject& coin = *w.coins().front();
  EXPECT_EQ(coin.transform().parent(), &w.camera->transform());
  EXPECT_VEC3_NEAR(coin.transform().position(), pos + Vec3(0, 2, 0));
  EXPECT_VEC3_NEAR(coin.get_component<money>()->selftarget,
                   coin.transform().local_position() + Vec3(0, 2, 0));

  ASSERT_EQ(w.effects_on_camera(), 1);
  for (Transform* child : w.camera->transform().children())
    if (child->game_object().name() == "fx")
      EXPECT_VEC3_NEAR(child->position(), pos + Vec3(0, 3, -2));
}

TEST_F(StickmanTest, ASecondHitOrAHitAfterFallingOffDoesNothing) {
  Figure hit = make_stickman(w, Vec3(0, 0, 10));
  Figure fallen = make_stickman(w, Vec3(3.5f, 0, 10));
  w.step();
  hit.s->on_trigger_enter(w.toucher(Vec3(0, 0, 11)));
  const Vec3 first_push = hit.bodies[0]->pending().force;
  const Vec3 fallen_push = fallen.bodies[0]->pending().force;

  hit.s->on_trigger_enter(w.toucher(Vec3(0, 0, 11)));
  hit.s->on_trigger_enter(w.toucher(Vec3(0, 1, 9), tags::Player));
  fallen.s->on_trigger_enter(w.toucher(Vec3(3.5f, 0, 11)));

  EXPECT_EQ(hit.bodies[0]->pending().force, first_push);
  EXPECT_EQ(fallen.bodies[0]->pending().force, fallen_push);
  EXPECT_EQ(w.coins().size(), 1u);
  EXPECT_EQ(w.effects_on_camera(), 1);
}

TEST_F(StickmanTest, OnlyTheHairAndTheRunnerKnockItDownEvenInReady) {
  struct Case {
    const char* tag;
    int mode;
    bool knocked;
  } cases[] = {{tags::Hair, SpinMode::Run, true},   {tags::Player, SpinMode::Run, true},
               {tags::Hair, SpinMode::Ready, true}, {tags::stickman, SpinMode::Run, false},
               {tags::Coin, SpinMode::Run, false},  {"Untagged", SpinMode::Run, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " in mode " << c.mode);
    test::TestEngine engine;
    CrowdScene scene(engine);
    test::set_field(*scene.runner, "spinmode", c.mode);
    Figure f = make_stickman(scene, Vec3(0, 0, 10));
    scene.step();
    f.s->on_trigger_enter(scene.toucher(Vec3(0, 0, 9), c.tag));
    EXPECT_EQ(f.anim->enabled(), !c.knocked);
    EXPECT_EQ(scene.coins().size(), c.knocked ? 1u : 0u);
  }
}

TEST_F(StickmanTest, AHitAtItsVeryPositionOnlyLiftsIt) {
  Figure f = make_stickman(w, Vec3(0.5f, 0, 10));
  w.step();
  f.s->on_trigger_enter(w.toucher(f.root->transform().position()));
  for (Rigidbody* rb : f.bodies) {
    EXPECT_TRUE(is_finite(rb->pending().force));
    EXPECT_EQ(rb->pending().force, Vec3(0, kPush, 0));
  }
  EXPECT_EQ(w.coins().size(), 1u);
  EXPECT_TRUE(is_finite(w.coins().front()->get_component<money>()->selftarget));
}

TEST_F(StickmanTest, RemovedWhenItsHipsAreBehindOrAboveTheCameraOrFarBelow) {
  struct Case {
    Vec3 hips;
    bool removed;
  } cases[] = {
      {{0, 1, -0.5f}, true},   // behind the camera
      {{0, 10.5f, 20}, true},  // flung above it, though in front
      {{0, -8.5f, 20}, true},  // fallen far below the road
      {{0, -7.9f, 20}, false}, {{0, 1, 20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hips at y " << c.hips.y << " z " << c.hips.z);
    test::TestEngine engine;
    CrowdScene scene(engine);
    scene.camera->transform().set_position(Vec3(0, 10, 0));
    Figure f = make_stickman(scene, Vec3(0, 0, 10));
    f.bodies[0]->transform().set_position(c.hips);
    const Ref<GameObject> root(f.root);
    scene.step();
    EXPECT_EQ(!root, c.removed);
  }
}

}  // namespace
}  // namespace tr
