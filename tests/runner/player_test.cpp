// The runner's mode machine: the intro spin into running, the forward step and head sway, the
// whirl, the boss strike's camera offset, the collapse, and the modes that do nothing.
#include <cmath>

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "runner/runner_rig.h"
#include "support/set_field.h"

namespace tr {
namespace {

using test::expect_laid_out_straight;
using test::expect_rotation_near;
using test::expect_vec_near;
using test::RunnerRig;
using test::TestEngine;

const Vec3 kHipsRunPosition(1.443849e-06f, 0.7999952f, 0.006641755f);

TEST(PlayerIntro, WaitsThenSpinsOneAndAHalfTurnsIntoRun) {
  TestEngine t;
  RunnerRig r(t);
  Engine& e = t.engine;
  const float step = e.time().fixed_delta_time;

  r.step(3);  // Ready: the runner waits
  EXPECT_EQ(r.pl->mode(), Ready);
  EXPECT_EQ(r.pl->timer, 0);
  EXPECT_EQ(r.pl->spinangle, 180);

  test::set_field(*r.pl, "spinmode", IntroSpin);  // the first press
  for (int i = 1; i <= r.pl->timetostart; ++i) {
    r.step();
    EXPECT_EQ(r.pl->timer, i);
    EXPECT_EQ(r.pl->spinangle, 180);
    EXPECT_EQ(r.pl->speedangle, 0);
  }

  // The first step past the wait speeds up; its frame lays the hair out short, then turns.
  e.run_fixed_step(r.scene);
  EXPECT_EQ(r.pl->timer, r.pl->timetostart + 1);
  EXPECT_EQ(r.pl->speedangle, 2.5f);
  EXPECT_EQ(r.pl->aspeed, 1.0f + (0.3f - 1.0f) * 0.05f);
  e.run_frame(r.scene, step, step);
  EXPECT_EQ(r.chain->target_length(), 0.25f);
  EXPECT_EQ(r.chain->shown_length(), 0.25f);
  expect_laid_out_straight(r, 0.25f);
  EXPECT_FLOAT_EQ(r.pl->spinangle, 185);
  expect_rotation_near(r.root->transform().rotation(), Rotation::Yaw(180));
  expect_rotation_near(r.neck().rotation(), Rotation::Yaw(0));

  // The intro ends at the first physics step that finds the angle above 720.
  int steps = 0;
  float last_angle = r.pl->spinangle;
  while (r.pl->mode() == IntroSpin && steps < 1000) {
    const float before = r.pl->spinangle;
    e.run_fixed_step(r.scene);
    ASSERT_EQ(r.pl->mode(), before > 720 ? tr::Run : IntroSpin) << "angle " << before;
    last_angle = r.pl->spinangle;
    e.run_frame(r.scene, step, step);
    ++steps;
  }
  ASSERT_EQ(r.pl->mode(), tr::Run);
  EXPECT_GT(last_angle, 720);
  EXPECT_LE(last_angle, 720 + 5 * step * 100);  // at most one frame at full spin rate beyond
  EXPECT_EQ(r.pl->spinangle, last_angle);       // left there until the first running step
  EXPECT_EQ(r.pl->timer, 0);
  EXPECT_GT(r.pl->aspeed, r.pl->maxspeed);  // built up for a later whirl
  EXPECT_LT(r.pl->aspeed, 1.0f);
  expect_vec_near(r.root->transform().position(), Vec3(0));  // the intro does not move it
  expect_rotation_near(r.root->transform().rotation(), Rotation::Yaw(180));
  expect_rotation_near(r.pl->stickman->local_rotation(), Rotation::Yaw(12));
  EXPECT_EQ(r.pl->stickman->local_position(), Vec3(0));
  EXPECT_EQ(r.hips().local_rotation(), Rotation::identity());
  EXPECT_EQ(r.hips().local_position(), kHipsRunPosition);
  // Laid out again at 0.1 (the chain's own smoothing from 0.25 could not land on 0.1 exactly).
  // The lay-out comes before the body is turned back, so the chain is not straight here.
  EXPECT_EQ(r.chain->target_length(), 0.1f);
  EXPECT_EQ(r.chain->shown_length(), 0.1f);
  // The pose step of Run shows the angle on the neck.
  expect_rotation_near(r.neck().rotation(), Rotation::Yaw(last_angle));

  // The first running step replaces the angle with the head sway and moves on.
  r.step();
  EXPECT_GE(r.pl->spinangle, -180 - 22.4f);
  EXPECT_LE(r.pl->spinangle, -180 + 22.4f);
  EXPECT_FLOAT_EQ(r.root->transform().position().z, 0.2f);
}

TEST(PlayerIntro, TimerCountsWhileTheAnimationIsStopped) {
  TestEngine t;
  RunnerRig r(t);
  test::set_field(*r.pl, "spinmode", IntroSpin);
  r.anim->speed = 0;
  r.step(5);
  EXPECT_EQ(r.pl->timer, 5);
  EXPECT_EQ(r.pl->spinangle, 180);
  EXPECT_EQ(r.pl->speedangle, 0);
  EXPECT_EQ(r.pl->aspeed, 1);
  EXPECT_EQ(r.chain->target_length(), 0.1f);  // no lay-out at 0.25 either
  EXPECT_EQ(r.pl->mode(), IntroSpin);
}

TEST(PlayerIntro, WithNoWaitTheSpinStartsOnTheFirstStep) {
  TestEngine t;
  RunnerRig r(t);
  r.pl->timetostart = 0;
  test::set_field(*r.pl, "spinmode", IntroSpin);
  r.step();
  EXPECT_EQ(r.pl->timer, 1);
  EXPECT_EQ(r.pl->speedangle, 2.5f);
  EXPECT_FLOAT_EQ(r.pl->spinangle, 185);
  EXPECT_EQ(r.chain->target_length(), 0.25f);
}

TEST(PlayerRun, MovesForwardByTheSpeedEachPhysicsStep) {
  TestEngine t;
  RunnerRig r(t);
  r.root->transform().set_position(Vec3(1.5f, 0.25f, 3));
  test::set_field(*r.pl, "spinmode", tr::Run);
  float z = 3;
  for (int i = 0; i < 10; ++i) {
    r.step();
    z += 0.2f;
    EXPECT_EQ(r.root->transform().position(), Vec3(1.5f, 0.25f, z));
  }
}

TEST(PlayerRun, StoppedAnimationHoldsTheRunnerButTheNeckStillFollowsTheAngle) {
  TestEngine t;
  RunnerRig r(t);
  test::set_field(*r.pl, "spinmode", tr::Run);
  r.pl->spinangle = 33;
  r.anim->speed = 0;
  r.step(4);
  EXPECT_EQ(r.root->transform().position(), Vec3(0));
  EXPECT_EQ(r.pl->spinangle, 33);
  expect_rotation_near(r.neck().rotation(), Rotation::Yaw(33));
}

TEST(PlayerRun, HeadSwayShrinksWithHairLength) {
  struct Case {
    float length, amplitude;
  };
  const Case cases[] = {{0, 22.4f}, {0.5f, 11.9f}, {1.0f, 1.4f}, {1.6f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    TestEngine t;
    RunnerRig r(t);
    test::set_field(*r.pl, "spinmode", tr::Run);
    test::set_field(*r.chain, "lengthcurrent", c.length);
    test::set_field(*r.chain, "length", c.length);
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
      const float time = static_cast<float>(t.engine.time().time);
      r.step();
      const float sway = r.pl->spinangle + 180;
      EXPECT_NEAR(sway, std::sin(4 * time) * c.amplitude, 1e-4f) << "at t=" << time;
      expect_rotation_near(r.neck().rotation(), Rotation::Yaw(r.pl->spinangle));
      widest = std::max(widest, std::abs(sway));
    }
    EXPECT_LE(widest, c.amplitude + 1e-4f);
    EXPECT_GE(widest, c.amplitude * 0.99f);
    if (c.amplitude == 0) {
      EXPECT_EQ(r.pl->spinangle, -180);
    }
  }
}

TEST(PlayerWhirl, ApproachesItsSpeedsAndTheTriggerLine) {
  TestEngine t;
  RunnerRig r(t);
  test::set_field(*r.pl, "spinmode", Whirl);
  r.pl->triggerpos = Vec3(2, 0, 50);
  r.pl->spinangle = 90;
  Engine& e = t.engine;
  const float step = e.time().fixed_delta_time;

  e.run_fixed_step(r.scene);
  const float aspeed = 1.0f + (0.3f - 1.0f) * 0.05f;
  EXPECT_EQ(r.pl->aspeed, aspeed);
  EXPECT_EQ(r.pl->speedangle, 1.0f);
  EXPECT_EQ(r.root->transform().position(), Vec3(0.2f, 0, aspeed));
  e.run_frame(r.scene, step, step);
  // The spin step turns body and neck to the angle, then advances it by the frame's time.
  expect_rotation_near(r.root->transform().rotation(), Rotation::Yaw(90));
  expect_rotation_near(r.neck().rotation(), Rotation::Yaw(-90));
  EXPECT_FLOAT_EQ(r.pl->spinangle, 90 + 1.0f * step * 100);

  r.anim->speed = 0;  // the whirl has no animation gate
  const float z = r.root->transform().position().z;
  r.step(200);
  EXPECT_NEAR(r.pl->aspeed, 0.3f, 1e-4f);
  EXPECT_NEAR(r.pl->speedangle, 2, 1e-5f);
  EXPECT_NEAR(r.root->transform().position().x, 2, 1e-4f);
  EXPECT_GT(r.root->transform().position().z, z + 200 * 0.3f);
}

TEST(PlayerBossStrike, StrikesOnceAndRereadsTheCameraOffsetEveryStep) {
  TestEngine t;
  const Template& fx = t.add_template("hitfx", R"({"name": "hitfx", "position": [0, 0, 0]})");
  RunnerRig r(t);
  // The game manager's object is kept inactive: only its fields are used here.
  GameObject& gm_object = r.scene.create_object("gm");
  gm_object.set_active(false);
  auto& gm = gm_object.add_component<GameManager>();
  GameObject& boss = r.scene.create_object("boss");
  boss.transform().set_position(Vec3(1, 2, 60));
  gm.Afroboss = &boss;
  gm.IndLevel = 7;
  r.pl->GM = &gm_object;
  r.pl->particle = TemplateRef(&fx);
  r.cam->transform().set_position(Vec3(5, 5, -8));
  r.step();  // the rig records its offset to the runner

  test::set_field(*r.pl, "spinmode", BossStrike);
  const Vec3 cam_at_strike = r.cam->transform().position();
  r.step();
  EXPECT_TRUE(r.pl->bonk);
  EXPECT_EQ(gm.IndLevel, 8);
  EXPECT_EQ(r.rig->target.get(), &boss.transform());
  ASSERT_EQ(r.cam->transform().child_count(), 1);
  const Transform& effect = *r.cam->transform().child(0);
  // Placed above and behind the boss, then carried along by the camera.
  expect_vec_near(effect.position() - r.cam->transform().position(),
                  boss.transform().position() + Vec3(0, 3, -2) - cam_at_strike, 1e-4f);
  EXPECT_EQ(effect.local_scale(), Vec3(2));
  expect_rotation_near(r.root->transform().rotation(), Rotation::Yaw(-13));
  expect_rotation_near(r.neck().rotation(), Rotation::Yaw(167));

  // The runner steps before the camera here: each step re-reads the offset, so the camera
  // keeps height and depth and only its x shrinks towards 0, even while the boss flies.
  const float expected_x[] = {cam_at_strike.x / 2.5f / 2.5f, cam_at_strike.x / 2.5f / 2.5f / 2.5f};
  for (float x : expected_x) {
    boss.transform().translate(Vec3(0, 1, 3));
    r.step();
    expect_vec_near(r.cam->transform().position(), Vec3(x, cam_at_strike.y, cam_at_strike.z),
                    1e-4f);
  }
  EXPECT_EQ(r.root->transform().position(), Vec3(0));

  // Striking again, or re-entering the mode, repeats nothing until the level reset.
  test::set_field(*r.pl, "spinmode", tr::Run);
  r.step();
  test::set_field(*r.pl, "spinmode", BossStrike);
  r.step(2);
  EXPECT_EQ(gm.IndLevel, 8);
  EXPECT_EQ(r.cam->transform().child_count(), 1);
}

TEST(PlayerDead, CollapsesOnceAndFreezesTheHair) {
  TestEngine t;
  RunnerRig r(t);
  test::set_field(*r.pl, "spinmode", Whirl);
  r.step(5);
  const Vec3 where = r.root->transform().position();
  const Rotation turned = r.root->transform().rotation();
  const Vec3 tip = r.segs.back()->transform().position();

  test::set_field(*r.pl, "spinmode", Dead);
  r.step();
  EXPECT_TRUE(r.pl->dead);
  EXPECT_FALSE(r.hair_object().active_self());
  EXPECT_FALSE(r.anim->enabled());
  for (const auto& rb : r.pl->rbs)
    EXPECT_FALSE(rb->is_kinematic());
  for (const auto& c : r.pl->colls)
    EXPECT_TRUE(c->enabled());
  EXPECT_EQ(r.root->transform().position(), where);
  EXPECT_EQ(r.root->transform().rotation(), turned);

  // While hidden the chain is not stepped: not even the length clamp runs.
  test::set_field(*r.chain, "lengthcurrent", -1.0f);
  r.step(3);
  EXPECT_EQ(r.chain->target_length(), -1);
  EXPECT_EQ(r.segs.back()->transform().position(), tip);

  // Later steps in Dead do nothing: the latch holds until the level reset.
  r.pl->regdollOff();
  r.hair_object().set_active(true);
  r.step(3);
  EXPECT_TRUE(r.anim->enabled());
  EXPECT_TRUE(r.hair_object().active_self());
  for (const auto& rb : r.pl->rbs)
    EXPECT_TRUE(rb->is_kinematic());
}

TEST(PlayerModes, ReadyAndUnknownModesDoNothing) {
  for (int mode : {static_cast<int>(Ready), 6, -1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    TestEngine t;
    RunnerRig r(t);
    test::set_field(*r.pl, "spinmode", mode);
    r.pl->spinangle = 200;
    r.pl->speedangle = 3;
    const Rotation neck = r.neck().rotation();
    r.step(10);
    EXPECT_EQ(r.pl->mode(), mode);
    EXPECT_EQ(r.root->transform().position(), Vec3(0));
    expect_rotation_near(r.root->transform().rotation(), Rotation::Yaw(180));
    EXPECT_EQ(r.neck().rotation(), neck);
    EXPECT_EQ(r.pl->spinangle, 200);
    EXPECT_EQ(r.pl->timer, 0);
    EXPECT_FALSE(r.pl->bonk);
    EXPECT_FALSE(r.pl->dead);
  }
}

TEST(PlayerReset, PutsEveryPartBackInTheWaitingPoseAtTheStart) {
  TestEngine t;
  RunnerRig r(t);
  // A whirl, a strike and a collapse leave the runner turned, moved, flying and latched.
  r.pl->enter_from_trigger(Whirl, Vec3(2, 0, 5), 90);
  r.step(20);
  r.pl->enter_from_trigger(BossStrike, Vec3(0), 90);
  r.step(3);
  r.pl->die();
  r.step(3);
  r.pl->hips->transform().set_local_position(Vec3(4, 5, 6));
  r.pl->stickman->set_local_rotation(Rotation::Yaw(33));
  ASSERT_TRUE(r.pl->dead && r.pl->bonk);
  r.pl->set_enabled(false);

  const Vec3 start(0.5f, 0, -3);
  r.pl->reset_to_start(start);
  EXPECT_EQ(r.pl->mode(), Ready);
  EXPECT_TRUE(r.pl->enabled());
  EXPECT_FALSE(r.pl->dead);
  EXPECT_FALSE(r.pl->bonk);
  EXPECT_TRUE(r.hair_object().active_self());
  EXPECT_TRUE(r.anim->enabled());
  EXPECT_FALSE(r.anim->get_bool("start"));
  EXPECT_FALSE(r.anim->get_bool("dead"));
  for (const auto& rb : r.pl->rbs)
    EXPECT_TRUE(rb->is_kinematic());
  for (const auto& c : r.pl->colls)
    EXPECT_FALSE(c->enabled());
  EXPECT_EQ(r.pl->spinangle, 180);
  EXPECT_EQ(r.pl->speedangle, 0);
  EXPECT_EQ(r.pl->aspeed, 1);
  EXPECT_EQ(r.root->transform().position(), start);
  expect_rotation_near(r.root->transform().rotation(), Rotation::Yaw(180));
  EXPECT_EQ(r.pl->stickman->local_position(), Vec3(0));
  expect_rotation_near(r.pl->stickman->local_rotation(), Rotation::identity());
  EXPECT_EQ(r.hips().local_position(), kHipsRunPosition);
  expect_rotation_near(r.hips().local_rotation(), Rotation::identity());
  EXPECT_EQ(r.chain->target_length(), 0.1f);
  expect_laid_out_straight(r, 0.1f);
}

TEST(PlayerRagdoll, SwitchesByNameAndRestoresTheSceneState) {
  TestEngine t;
  RunnerRig r(t);
  EXPECT_EQ(r.root->send_message("regdollOn"), 1);
  EXPECT_FALSE(r.anim->enabled());
  for (const auto& rb : r.pl->rbs)
    EXPECT_FALSE(rb->is_kinematic());
  for (const auto& c : r.pl->colls)
    EXPECT_TRUE(c->enabled());
  EXPECT_EQ(r.root->send_message("regdollOff"), 1);
  EXPECT_TRUE(r.anim->enabled());
  for (const auto& rb : r.pl->rbs)
    EXPECT_TRUE(rb->is_kinematic());
  for (const auto& c : r.pl->colls)
    EXPECT_FALSE(c->enabled());
}

}  // namespace
}  // namespace tr
