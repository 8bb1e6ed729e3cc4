// Trimmer: shaves a staying hair segment every step, slides across the road and turns at the
// edges (x <= -2.66 or x >= 2.66, whatever the direction), and only while the runner is running
// within 65 of it.
#include "course/trimmer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "course_world.h"
#include "support/set_field.h"

namespace tr {
namespace {

class TrimmerTest : public test::CourseWorld {
 protected:
  TrimmerTest() {
    test::set_field(*runner, "spinmode", tr::Run);  // no animator: the runner itself stands still
    runner_object.transform().set_position(Vec3(0, 0, 0));
  }
  trimmer& make(const Vec3& at, const Vec3& speed) {
    GameObject& g = scene.create_object("trimmer");
    g.transform().set_position(at);
    auto& clip = g.add_component<trimmer>();
    clip.speed = speed;
    clip.hairsigment = piece;
    return started(clip);
  }
};

TEST_F(TrimmerTest, ShaveUsesTheLengthBeforeItWithoutAConstant) {
  trimmer& clip = make(Vec3(0, 0, 10), Vec3(0));
  for (float before : {0.8f, 0.05f}) {  // below 0.1 the wobble comes out negative
    SCOPED_TRACE(before);
    test::set_field(*roothair, "lengthcurrent", before);
    clip.on_trigger_stay(*segment_colliders[0]);
    EXPECT_FLOAT_EQ(roothair->wobble(), (before - 0.1f) * 0.01f);
    EXPECT_FLOAT_EQ(roothair->target_length(), before - 0.005f);
  }
}

TEST_F(TrimmerTest, OneDrawPerShaveAndAPieceOnlyOnAFour) {
  trimmer& clip = make(Vec3(0, 0, 10), Vec3(0));
  Random replica;
  replica.set_seed(7);
  int expected = 0;
  for (int i = 0; i < 40; ++i) {
    clip.on_trigger_stay(*segment_colliders[i % 2]);
    if (replica.range(0, 5) == 4) {
      ++expected;
      for (int d = 0; d < 7; ++d)
        replica.next_u32();
    }
    ASSERT_EQ(pieces(), expected) << "shave " << i;
  }
  EXPECT_GT(expected, 0);
  EXPECT_LT(expected, 40);
  EXPECT_EQ(t.engine.random().next_u32(), replica.next_u32());
}

TEST_F(TrimmerTest, OtherBodiesAreNotShaved) {
  trimmer& clip = make(Vec3(0, 0, 10), Vec3(0));
  test::set_field(*roothair, "lengthcurrent", 0.8f);
  clip.on_trigger_stay(*runner_collider);
  clip.on_trigger_stay(body(tags::stickman));
  clip.on_trigger_stay(body(tags::hairsegment));
  EXPECT_FLOAT_EQ(roothair->target_length(), 0.8f);
  EXPECT_EQ(pieces(), 0);
}

TEST_F(TrimmerTest, TurnsAtTheEdgesLookingAtThePositionOnly) {
  struct Case {
    float x, speed_x;
    std::vector<float> xs;  // after each step
  };
  const float below_edge = std::nextafter(2.66f, 0.0f);
  const Case cases[] = {
      // Heading back onto the road from outside: turned outward, then shaking for good.
      {2.7f, -0.1f, {2.8f, 2.7f, 2.8f, 2.7f}},
      // Heading out: turns once and comes back.
      {2.7f, 0.1f, {2.6f, 2.5f, 2.4f}},
      {2.66f, 0.1f, {2.56f, 2.46f}},
      {below_edge, 0.1f, {below_edge + 0.1f, below_edge}},
      {-2.66f, -0.1f, {-2.56f, -2.46f}},
      {0.0f, 0.5f, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " speed " << c.speed_x);
    trimmer& clip = make(Vec3(c.x, 0, 10), Vec3(c.speed_x, 0, 0.05f));
    float z = 10;
    for (float want : c.xs) {
      clip.fixed_update();
      z += 0.05f;
      EXPECT_NEAR(clip.transform().position().x, want, 1e-5f);
      EXPECT_NEAR(clip.transform().position().z, z, 1e-5f);  // every component of speed moves it
    }
    scene.destroy(clip.game_object());
  }
}

TEST_F(TrimmerTest, StandsStillAndStaysWhileTheRunnerWaitsOrIsFar) {
  struct Case {
    int mode;
    float runner_z;
    bool moves;
  };
  const Case cases[] = {
      {tr::Ready, 10, false},    // even right beside it and behind the camera
      {tr::Run, -55, false},     // exactly 65 away
      {tr::Run, -54.99f, true},  // just inside
      {tr::Whirl, 0, true},
  };
  camera.transform().set_position(Vec3(0, 5, 30));  // far past the trimmer
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " z " << c.runner_z);
    test::set_field(*runner, "spinmode", c.mode);
    runner_object.transform().set_position(Vec3(0, 0, c.runner_z));
    trimmer& clip = make(Vec3(0, 0, 10), Vec3(0.1f, 0, 0));
    Ref<GameObject> ref(&clip.game_object());
    clip.fixed_update();
    EXPECT_FLOAT_EQ(clip.transform().position().x, c.moves ? 0.1f : 0.0f);
    scene.end_frame();
    EXPECT_EQ(!ref, c.moves);  // when it runs at all, the camera is past it
    if (ref) {
      scene.destroy(*ref);
      scene.end_frame();
    }
  }
}

TEST_F(TrimmerTest, RemovedWhenTheCameraIsMoreThanTenPastItsNewPosition) {
  for (float camera_z : {20.5f, 20.51f}) {
    SCOPED_TRACE(camera_z);
    camera.transform().set_position(Vec3(0, 5, camera_z));
    trimmer& clip = make(Vec3(0, 0, 10), Vec3(0, 0, 0.5f));  // at 10.5 after the move
    Ref<GameObject> ref(&clip.game_object());
    clip.fixed_update();
    scene.end_frame();
    EXPECT_EQ(!ref, camera_z > 20.5f);
    if (ref) {
      scene.destroy(*ref);
      scene.end_frame();
    }
  }
}

}  // namespace
}  // namespace tr
