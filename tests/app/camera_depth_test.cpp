// CameraDepthRenderActive: the depth texture goes on for forward and per-vertex cameras only;
// an empty camera field takes the object's own camera, and content with no camera is refused.
#include "app/CameraDepthRenderActive.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "support/test_engine.h"

namespace tr {
namespace {

TEST(CameraDepthRenderActive, SwitchesDepthOnForForwardPathsOnly) {
  const struct {
    int path;
    bool own_camera;  // the field left empty, the camera on the same object
    int depth_mode;
  } cases[] = {
      {0, false, 1}, {1, false, 1}, {2, false, 0}, {0, true, 1}, {2, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("path " + std::to_string(c.path) + (c.own_camera ? " own" : " referenced"));
    test::TestEngine t;
    const std::string path = std::to_string(c.path);
    const std::string json =
        c.own_camera ? R"({"name": "cam", "components": [{"type": "Camera", "rendering_path": )" +
                           path + R"(}, {"type": "CameraDepthRenderActive"}]})"
                     : R"({"name": "rig", "components": [{"type": "CameraDepthRenderActive",
                 "camera": "eye"}], "children": [{"name": "eye", "components": [
                 {"type": "Camera", "rendering_path": )" +
                           path + "}]}]}";
    t.add_template("view", json);
    Scene scene(t.engine);
    GameObject* root = scene.instantiate(*t.engine.templates().find("view"));
    ASSERT_NE(root, nullptr);
    Camera* camera = root->get_components_in_children<Camera>().front();
    EXPECT_EQ(camera->depth_texture_mode, 0);  // nothing before start
    t.step(scene);
    EXPECT_EQ(camera->depth_texture_mode, c.depth_mode);
  }
}

TEST(CameraDepthRenderActive, ContentWithNoCameraToTakeIsRefused) {
  test::TestEngine t;
  ASSERT_TRUE(t.engine.templates()
                  .add_text("bad", R"({"name": "rig", "components": [
                      {"type": "CameraDepthRenderActive"}]})")
                  .empty());
  const auto errors = t.engine.templates().validate(t.engine);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].object_path, "rig");
  EXPECT_EQ(errors[0].field, "CameraDepthRenderActive.camera");
}

}  // namespace
}  // namespace tr
