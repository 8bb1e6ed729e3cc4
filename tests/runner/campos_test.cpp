// The camera rig and the axis follower: offsets recorded at start, the 40 % sideways follow,
// and the per-axis copy.
#include <gtest/gtest.h>

#include "runner/campos.h"
#include "runner/copyposition.h"
#include "runner/runner_rig.h"

namespace tr {
namespace {

using test::expect_vec_near;
using test::TestEngine;

// A target and a follower in one scene, both left where create_object puts them, so each test sets
// only the positions it needs. The scene is built on the TestEngine's engine, so that TestEngine
// must outlive this struct.
struct Follow {
  explicit Follow(TestEngine& t) : engine(t), scene(t.engine) {
    target = &scene.create_object("target");
    follower = &scene.create_object("follower");
  }
  TestEngine& engine;
  Scene scene;
  GameObject* target;
  GameObject* follower;
};

TEST(Campos, KeepsHeightAndDepthAndFollowsSidewaysAtFortyPercent) {
  struct Case {
    Vec3 offset, target, camera;
  };
  // The 40 % applies to the target's x plus the recorded offset's x: (2 + 0) * 0.4 = 0.8, (0 + 1)
  // * 0.4 = 0.4, (-2.5 + 0) * 0.4 = -1. Height and depth are plain sums, such as 40 - 6 = 34.
  const Case cases[] = {
      {{0, 5, -8}, {2, 0, 10}, {0.8f, 5, 2}},
      {{1, 5, -8}, {0, 0, 0}, {0.4f, 5, -8}},
      {{0, 3, -6}, {-2.5f, 1, 40}, {-1, 4, 34}},
  };
  for (const Case& c : cases) {
    TestEngine t;
    Follow f(t);
    f.follower->transform().set_position(c.offset);
    auto& rig = f.follower->add_component<campos>();
    rig.target = &f.target->transform();
    t.step(f.scene);  // start records the offset
    expect_vec_near(rig.len, c.offset);
    f.target->transform().set_position(c.target);
    t.step(f.scene);
    expect_vec_near(f.follower->transform().position(), c.camera);
  }
}

TEST(Campos, LengetWithAStillTargetDividesOnlyTheCameraX) {
  TestEngine t;
  Follow f(t);
  f.target->transform().set_position(Vec3(3, 1, 4));
  auto& rig = f.follower->add_component<campos>();
  rig.target = &f.target->transform();
  t.step(f.scene);
  // Moving the camera by hand and sending lenget replaces the offset taken at start: (5, 6, -4) -
  // (3, 1, 4) = (2, 5, -8). The next step then gives x = (3 + 2) * 0.4 = 2, while y and z come
  // back unchanged.
  f.follower->transform().set_position(Vec3(5, 6, -4));
  EXPECT_EQ(f.follower->send_message("lenget"), 1);
  expect_vec_near(rig.len, Vec3(2, 5, -8));
  t.step(f.scene);
  expect_vec_near(f.follower->transform().position(), Vec3(2, 6, -4));
}

TEST(Campos, WithoutATargetTheCameraStays) {
  TestEngine t;
  Follow f(t);
  f.follower->transform().set_position(Vec3(1, 2, 3));
  // The rig's target is left unset, so neither start nor the later steps may read it.
  f.follower->add_component<campos>();
  t.step(f.scene, 3);
  EXPECT_EQ(f.follower->transform().position(), Vec3(1, 2, 3));
}

TEST(Copyposition, FollowsTheChosenAxesWithOrWithoutItsOffset) {
  struct Case {
    bool X, Y, Z, prest;
    Vec3 expected;
  };
  // Start: own (1, 2, 3), target (10, 20, 30), so the offset is (-9, -18, -27); the target
  // then moves to (11, 25, 40).
  const Case cases[] = {
      {false, false, false, false, {1, 2, 3}}, {false, false, false, true, {1, 2, 3}},
      {true, true, true, false, {2, 7, 13}},   {true, true, true, true, {11, 25, 40}},
      {false, true, false, false, {1, 7, 3}},  {true, false, true, true, {11, 2, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << c.Y << c.Z << " prest " << c.prest);
    TestEngine t;
    Follow f(t);
    f.follower->transform().set_position(Vec3(1, 2, 3));
    f.target->transform().set_position(Vec3(10, 20, 30));
    auto& copy = f.follower->add_component<copyposition>();
    copy.target = &f.target->transform();
    copy.X = c.X;
    copy.Y = c.Y;
    copy.Z = c.Z;
    copy.prest = c.prest;
    t.step(f.scene);
    f.target->transform().set_position(Vec3(11, 25, 40));
    // Three steps must land where one would: the offset is added to the target's position, not to
    // the follower's last one. Without prest x is 11 - 9 = 2; with it, the target's own 11.
    t.step(f.scene, 3);
    EXPECT_EQ(f.follower->transform().position(), c.expected);
  }
}

}  // namespace
}  // namespace tr
