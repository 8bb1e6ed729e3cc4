// Dryer: blows along its right direction, pushing the runner (x kept in the band), stickmen
// while the runner is near and loose hair pieces (a force); bends hair segments while they are
// inside; creeps back along the road once the runner is near and running.
#include "course/dryer.h"

#include <gtest/gtest.h>

#include "course_world.h"
#include "crowd/stickman.h"
#include "support/set_field.h"

namespace tr {
namespace {

class DryerTest : public test::CourseWorld {
 protected:
  DryerTest() { test::set_field(*runner, "spinmode", tr::Run); }
  dryer& make(const Vec3& at, float yaw = 0, float roll = 0) {
    GameObject& g = scene.create_object("dryer");
    g.transform().set_position(at);
    g.transform().set_euler_angles(Vec3(0, yaw, roll));
    auto& d = g.add_component<dryer>();
    return started(d);
  }
  void place_runner(const Vec3& p) { runner_object.transform().set_position(p); }
};

TEST_F(DryerTest, PushesTheRunnerAlongItsRightAndKeepsXInTheBand) {
  struct Case {
    float yaw;  // 0 blows to +x, 180 to -x
    float x0;
    int steps;
    float x;
  };
  const Case cases[] = {
      {0, 2.45f, 1, 2.5f},  // not 2.6
      {0, 0.0f, 10, 1.5f},
      {180, -2.4f, 3, -2.5f},
      {180, 1.0f, 2, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " from " << c.x0);
    dryer& d = make(Vec3(-4, 0, 5), c.yaw);
    place_runner(Vec3(c.x0, 0, 5));
    for (int i = 0; i < c.steps; ++i)
      d.on_trigger_stay(*runner_collider);
    EXPECT_NEAR(runner_object.transform().position().x, c.x, 1e-5f);
    EXPECT_FLOAT_EQ(runner_object.transform().position().z, 5);
  }
}

TEST_F(DryerTest, ATiltedDryerMovesTheRunnerInYAndZUnclamped) {
  // Rolled 30 degrees about z: R = (cos 30, sin 30, 0); only x is clamped.
  dryer& d = make(Vec3(-4, 0, 5), 0, 30);
  place_runner(Vec3(2.4f, 0, 5));
  for (int i = 0; i < 4; ++i)
    d.on_trigger_stay(*runner_collider);
  EXPECT_FLOAT_EQ(runner_object.transform().position().x, 2.5f);
  EXPECT_NEAR(runner_object.transform().position().y, 4 * 0.15f * 0.5f, 1e-5f);

  dryer& turned = make(Vec3(0, 0, 0), 90);  // right is -z
  place_runner(Vec3(0, 0, 5));
  turned.on_trigger_stay(*runner_collider);
  EXPECT_NEAR(runner_object.transform().position().z, 5 - 0.15f, 1e-5f);
}

TEST_F(DryerTest, PushesStickmenThatAllowItWhileTheRunnerIsWithinForty) {
  struct Case {
    bool nodryer;
    float runner_z;  // the dryer stands at z 50, the stickman right beside it
    bool pushed;
  };
  const Case cases[] = {
      {false, 10.01f, true},
      {false, 10.0f, false},  // the runner exactly 40 away
      {true, 50.0f, false},
      {false, 90.0f, false},  // the stickman's own distance does not matter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nodryer " << c.nodryer << " runner z " << c.runner_z);
    dryer& d = make(Vec3(-4, 0, 50), 180);  // R = (-1, 0, 0)
    place_runner(Vec3(-4, 0, c.runner_z));
    Collider& man_collider = body(tags::stickman, Vec3(1, 0, 50));
    auto& man = man_collider.game_object().add_component<stickman>();
    man.nodryer = c.nodryer;
    d.on_trigger_stay(man_collider);
    d.on_trigger_stay(man_collider);
    EXPECT_NEAR(man.transform().position().x, c.pushed ? 0.7f : 1.0f, 1e-5f);  // not clamped
    EXPECT_FLOAT_EQ(man.transform().position().z, 50);
    scene.destroy(d.game_object());
  }
}

TEST_F(DryerTest, LooseHairPiecesGetAForceOnEveryBodyOthersNone) {
  dryer& d = make(Vec3(-4, 0, 5), 180);  // R = (-1, 0, 0)
  GameObject& loose = scene.create_object("loose");
  loose.set_tag(tags::hairsegment);
  auto& root_body = loose.add_component<Rigidbody>();
  auto& loose_collider = loose.add_component<SphereCollider>();
  GameObject& tuft = scene.create_object("tuft", &loose.transform());
  auto& tuft_body = tuft.add_component<Rigidbody>();

  GameObject& other = scene.create_object("other");
  other.set_tag(tags::Hair);
  auto& other_body = other.add_component<Rigidbody>();
  auto& other_collider = other.add_component<SphereCollider>();
  auto& runner_body = runner_object.add_component<Rigidbody>();

  d.on_trigger_stay(loose_collider);
  d.on_trigger_stay(other_collider);
  d.on_trigger_stay(*runner_collider);
  for (Rigidbody* rb : {&root_body, &tuft_body}) {
    EXPECT_NEAR(rb->pending().force.x, -150, 1e-3f);
    EXPECT_NEAR(rb->pending().force.y, 0, 1e-3f);
    EXPECT_EQ(rb->pending().impulse, Vec3(0));  // a force, not an impulse
  }
  EXPECT_EQ(loose.transform().position(), Vec3(0));  // pushed by force only
  EXPECT_EQ(other_body.pending().force, Vec3(0));
  EXPECT_EQ(runner_body.pending().force, Vec3(0));
  EXPECT_EQ(other.transform().position(), Vec3(0));  // hair segments are bent, not moved
}

TEST_F(DryerTest, HairSegmentsBendWhileInsideAndStraightenExactlyOnLeaving) {
  dryer& d = make(Vec3(-4, 0, 5), 180);
  d.on_trigger_enter(*segment_colliders[0]);
  EXPECT_NEAR(segments[0]->wind.x, -1, 1e-6f);
  EXPECT_NEAR(segments[0]->wind.z, 0, 1e-6f);
  EXPECT_EQ(segments[1]->wind, Vec3(0));
  d.on_trigger_exit(*segment_colliders[0]);
  EXPECT_EQ(segments[0]->wind, Vec3(0, 0, 0));

  // Only bodies tagged "Hair" are bent.
  GameObject& g = scene.create_object("untagged segment");
  auto& s = g.add_component<hairsigment>();
  d.on_trigger_enter(g.add_component<SphereCollider>());
  EXPECT_EQ(s.wind, Vec3(0));
}

TEST_F(DryerTest, DriftsBackOnePercentPerStepOnlyWithTheRunnerNearAndRunning) {
  struct Case {
    int mode;
    float runner_z;
    bool drifts;
  };
  const Case cases[] = {
      {tr::Ready, 50, false},
      {tr::Run, 125, false},  // exactly 75 away
      {tr::Run, 124.99f, true},
      {tr::Whirl, 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " z " << c.runner_z);
    test::set_field(*runner, "spinmode", c.mode);
    place_runner(Vec3(-4, 0, c.runner_z));
    dryer& d = make(Vec3(-4, 0, 50));
    d.amplitude = 20;
    d.fixed_update();
    // Target z 30: 1 % of the way there.
    EXPECT_NEAR(d.transform().position().z, c.drifts ? 49.8f : 50.0f, 1e-4f);
    EXPECT_FLOAT_EQ(d.transform().position().x, -4);
    scene.destroy(d.game_object());
  }
}

TEST_F(DryerTest, GlidesTowardsItsTargetFromWhereItStarted) {
  place_runner(Vec3(0, 0, 45));
  dryer& d = make(Vec3(-4, 1, 50));
  d.amplitude = 20;
  for (int i = 0; i < 2; ++i)
    d.fixed_update();
  EXPECT_NEAR(d.transform().position().z, 49.602f, 1e-4f);  // 50 -> 49.8 -> 49.602
  // Moved elsewhere, it still heads for 20 behind its start, in all three axes.
  d.transform().set_position(Vec3(-2, 3, 40));
  d.fixed_update();
  EXPECT_NEAR(d.transform().position().x, -2 + (-4 + 2) * 0.01f, 1e-5f);
  EXPECT_NEAR(d.transform().position().y, 3 + (1 - 3) * 0.01f, 1e-5f);
  EXPECT_NEAR(d.transform().position().z, 40 + (30 - 40) * 0.01f, 1e-4f);
}

TEST_F(DryerTest, RemovedOnlyPastTheStrictBoundsAndOnlyWhenItRuns) {
  struct Case {
    float y, camera_z;
    int mode;
    bool removed;
  };
  // The dryer stands at its target, so it does not move.
  const Case cases[] = {
      {-5.0f, 50.0f, tr::Run, false},  // y exactly -5, z exactly the camera's
      {-5.001f, 0.0f, tr::Run, true},
      {0.0f, 50.001f, tr::Run, true},
      {-20.0f, 60.0f, tr::Ready, false},  // the rule does not run while waiting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.camera_z);
    test::set_field(*runner, "spinmode", c.mode);
    place_runner(Vec3(0, 0, 40));
    camera.transform().set_position(Vec3(0, 5, c.camera_z));
    dryer& d = make(Vec3(-4, c.y, 50));
    Ref<GameObject> ref(&d.game_object());
    d.fixed_update();
    scene.end_frame();
    EXPECT_EQ(!ref, c.removed);
    if (ref) {
      scene.destroy(*ref);
      scene.end_frame();
    }
  }
}

}  // namespace
}  // namespace tr
