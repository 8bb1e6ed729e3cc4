// Screen points to rays and back for a known camera: the game view is 720 x 1280 pixels with
// the origin bottom-left, and the camera's right axis is the right of the screen.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_engine.h"

namespace tr {
namespace {

void expect_near(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() : scene(t.engine) {
    GameObject& g = scene.create_object("camera");
    camera = &g.add_component<Camera>();
    camera->field_of_view = 90;  // tan(45) = 1 keeps the expected numbers plain
  }
  test::TestEngine t;
  Scene scene;
  Camera* camera;
};

TEST_F(CameraTest, RaysThroughKnownPixelsOfAnUnturnedCamera) {
  const float aspect = 720.0f / 1280.0f;
  struct Case {
    Vec3 pixel;
    Vec3 direction;
    const char* what;
  } cases[] = {
      {{360, 640, 0}, {0, 0, 1}, "centre looks along +Z"},
      {{720, 640, 0}, glm::normalize(Vec3(aspect, 0, 1)), "right edge is +X"},
      {{0, 640, 0}, glm::normalize(Vec3(-aspect, 0, 1)), "left edge is -X"},
      {{360, 1280, 0}, glm::normalize(Vec3(0, 1, 1)), "top edge is +Y"},
      {{360, 0, 0}, glm::normalize(Vec3(0, -1, 1)), "bottom edge is -Y"},
      {{720, 1280, 5}, glm::normalize(Vec3(aspect, 1, 1)), "z of the point is ignored"},
  };
  for (const Case& c : cases) {
    const Ray ray = camera->screen_point_to_ray(c.pixel);
    expect_near(ray.direction, c.direction, c.what);
    // The ray starts on the near plane, along its own direction from the eye.
    expect_near(ray.origin, ray.direction * (camera->near_clip / ray.direction.z), c.what);
  }
}

TEST_F(CameraTest, PlacedAndTurnedCameraCastsFromItsEyeAlongItsAxes) {
  camera->transform().set_position(Vec3(3, 6, -10));
  camera->transform().set_euler_angles(Vec3(0, 90, 0));  // looks along +X, right is -Z
  const Ray centre = camera->screen_point_to_ray(Vec3(360, 640, 0));
  expect_near(centre.direction, Vec3(1, 0, 0), "forward");
  const Ray right = camera->screen_point_to_ray(Vec3(720, 640, 0));
  EXPECT_LT(right.direction.z, -0.4f);
  const Vec3 eye(3, 6, -10);
  const Vec3 back_to_eye = centre.origin - centre.direction * camera->near_clip;
  expect_near(back_to_eye, eye, "origin on the near plane in front of the eye");
}

TEST_F(CameraTest, WorldToScreenInvertsTheRay) {
  camera->transform().set_position(Vec3(0, 6, -10));
  camera->transform().set_euler_angles(Vec3(20, 10, 0));
  for (const Vec3 pixel : {Vec3(100, 200, 0), Vec3(360, 640, 0), Vec3(700, 1200, 0)}) {
    const Ray ray = camera->screen_point_to_ray(pixel);
    const Vec3 world = ray.origin + ray.direction * 25.0f;
    const Vec3 back = camera->world_to_screen_point(world);
    EXPECT_NEAR(back.x, pixel.x, 0.05f);
    EXPECT_NEAR(back.y, pixel.y, 0.05f);
    EXPECT_GT(back.z, 0);
  }
}

TEST_F(CameraTest, FollowsTheGameViewSize) {
  t.engine.services().set_screen_size(1080, 1920);
  const Ray ray = camera->screen_point_to_ray(Vec3(1080, 960, 0));
  expect_near(ray.direction, glm::normalize(Vec3(1080.0f / 1920.0f, 0, 1)), "right edge");
}

// A finger at the same share of the width, at the same height above the view's centre in
// widths, looks along the same ray on every screen shape: the steering is the same everywhere.
TEST_F(CameraTest, TheSameShareOfTheWidthLooksTheSameWayOnEveryShape) {
  camera->field_of_view = 60;
  camera->transform().set_position(Vec3(0, 5, -8));
  camera->transform().set_euler_angles(Vec3(24, 0, 0));
  struct Shape {
    int w, h;
  } shapes[] = {{720, 1280}, {720, 1558}, {720, 1680}, {960, 1280}};
  const Vec2 share(0.7f, -0.3f);  // across the width; below the centre, in widths
  Vec3 first(0);
  for (const Shape& s : shapes) {
    t.engine.services().set_screen_size(s.w, s.h);
    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    const Vec3 dir =
        camera->screen_point_to_ray(Vec3(share.x * w, h / 2 + share.y * w, 0)).direction;
    if (s.w == 720 && s.h == 1280) first = dir;
    expect_near(dir, first, (std::to_string(s.w) + "x" + std::to_string(s.h)).c_str());
  }
}

}  // namespace
}  // namespace tr
