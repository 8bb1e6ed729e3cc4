// The screen shake: the boss's launch and landing jolt the drawn view for a moment and then let
// it be; the camera's transform, which play and the framing read, never moves.
#include "app/ScreenShake.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "support/test_engine.h"

namespace tr {
namespace {

TEST(ScreenShake, LaunchAndLandingJoltTheDrawnViewOnly) {
  test::TestEngine t(test::game_content());
  for (const auto& e : t.engine.load_content())
    ADD_FAILURE() << e.to_string();
  Scene scene(t.engine);
  GameObject* rig = scene.instantiate(*t.engine.templates().find("camera_rig"));
  ASSERT_NE(rig, nullptr);
  Camera* camera = rig->get_component<Camera>();
  const ScreenShake* shake = rig->get_component<ScreenShake>();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(shake, nullptr);
  t.step(scene);

  const struct {
    const char* note;
    bool shakes;
    float seconds;
  } cases[] = {
      {"boss_launch", true, shake->launch_seconds},
      {"boss_land:4.7", true, shake->land_seconds},
      {"cut", false, 0},
      {"coin_counted", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const Vec3 placed = rig->transform().position();
    const Mat4 view = camera->view_matrix();
    t.engine.note(c.note);
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
      t.step(scene);
      largest = std::max(largest, glm::length(camera->view_jolt));
    }
    if (c.shakes) {
      EXPECT_GT(largest, 0.02f);
    } else {
      EXPECT_EQ(largest, 0.0f);
    }
    EXPECT_EQ(rig->transform().position(), placed);
    EXPECT_EQ(camera->view_matrix(), view);
    t.step(scene, static_cast<int>(c.seconds / 0.02f) + 2);
    EXPECT_EQ(camera->view_jolt, Vec3(0));
  }
}

TEST(ScreenShake, TheJoltStaysWithinItsAmplitudeAndEnds) {
  const float amplitude = 0.3f, seconds = 0.5f;
  for (float age : {-0.1f, 0.0f, 0.01f, 0.1f, 0.25f, 0.49f, 0.5f, 2.0f}) {
    SCOPED_TRACE(age);
    const Vec3 j = ScreenShake::jolt(age, seconds, amplitude);
    EXPECT_LE(std::abs(j.x), amplitude);
    EXPECT_LE(std::abs(j.y), amplitude);
    EXPECT_EQ(j.z, 0.0f);
    if (age < 0 || age >= seconds) {
      EXPECT_EQ(j, Vec3(0));
    }
  }
  // It dies away: late in the shake it is far smaller than the start allows.
  float early = 0, late = 0;
  for (int i = 0; i < 50; ++i) {
    early = std::max(early, glm::length(ScreenShake::jolt(i * 0.002f, seconds, amplitude)));
    late = std::max(late, glm::length(ScreenShake::jolt(0.4f + i * 0.002f, seconds, amplitude)));
  }
  EXPECT_GT(early, 4 * late);
}

}  // namespace
}  // namespace tr
