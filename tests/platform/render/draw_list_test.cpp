// A frame's draw list, prepared without GL: what is drawn and where between the last two steps,
// how it is batched, the fog rule, blob shadows, particles and the debug overlay's lines.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_list.h"
#include "platform/render/render_settings.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// Holds a scene with a main camera and a few named materials. A test adds renderers, calls build,
// and then reads batches, instances, blobs or particles from list_, which is refilled by the next
// build.
class MeshDrawListTest : public ::testing::Test {
 protected:
  MeshDrawListTest() : scene(t.engine) {
    EXPECT_EQ(t.engine.materials().load_text(R"({
        "red": {"shader": "lit", "_Color": [1, 0, 0, 1]},
        "blue": {"shader": "lit", "_Color": [0, 0, 1, 1]},
        "glow": {"shader": "unlit", "_Color": [1, 1, 0, 1]},
        "glass": {"shader": "lit", "_Color": [1, 1, 1, 0.5]},
        "sky": {"shader": "sky", "_FogColor": [0.2, 0.4, 0.6, 1]}})",
                                             "m"),
              "");
    GameObject& c = scene.create_object("camera");
    c.set_tag("MainCamera");
    camera = &c.add_component<Camera>();
    // Differs from the sky material's _FogColor, so the fog test can tell which of the two was
    // used.
    camera->clear_color = {0.9f, 0.8f, 0.7f, 1};
  }
  // Renderers added with the same name share one material. The returned reference lets a test
  // change this renderer alone; the default place is 5 in front of the unmoved camera, which looks
  // along +Z.
  MeshRenderer& add(const char* mesh, const char* material, const Vec3& at = Vec3(0, 0, 5)) {
    GameObject& g = scene.create_object(std::string(mesh) + "_" + material);
    g.transform().set_position(at);
    auto& r = g.add_component<MeshRenderer>();
    r.mesh = mesh;
    r.set_shared_material(t.engine.materials().find(material));
    return r;
  }
  // Frame settings are resolved anew on each call, so what a test changes on the camera or the
  // settings counts from its next build. The dt is the time by which particles advance.
  void build(bool debug = false, float dt = 0, const StepBlend& blend = {}) {
    RenderList& list = scene.system<RenderList>();
    list_.build(list, *camera, resolve_frame_settings(list.settings(), *camera), dt, debug, blend);
  }
  // Sums instances and not batches, since several meshes can share one batch and a wrongly drawn
  // one would not show in the number of batches.
  int drawn() const {
    int n = 0;
    for (const auto& b : list_.batches())
      n += static_cast<int>(b.count);
    return n;
  }
  test::TestEngine t;
  // Must stay declared after the engine: members are constructed in this order, and the scene is
  // built from the engine.
  Scene scene;
  Camera* camera;
  DrawList list_;
};

TEST_F(MeshDrawListTest, OneBatchPerShadeAndMeshWhateverTheMaterial) {
  add("box", "red");
  add("box", "blue");
  // The call to material() gives this renderer its own copy, so turning it green must leave the
  // shared red as loaded, which the last check of this test confirms.
  add("box", "red").material().set_color({0, 1, 0, 1});  // an own instance batches too
  add("sphere", "red");
  add("box", "glow");
  build();
  // Five renderers make three batches: three lit boxes, one lit sphere and one unlit box.
  ASSERT_EQ(list_.batches().size(), 3u);
  const MeshBatch& boxes = list_.batches()[0];
  EXPECT_EQ(boxes.mesh, MeshKind::box);
  EXPECT_EQ(boxes.shade, Shade::lit);
  EXPECT_EQ(boxes.count, 3u);
  // Each instance carries its material's colour.
  std::vector<Vec4> colors;
  // A batch is a run in the one shared instance array, starting at first and count long, so the
  // index has to be offset by first.
  for (uint32_t i = 0; i < boxes.count; ++i)
    colors.push_back(list_.instances()[boxes.first + i].color);
  EXPECT_EQ(colors, (std::vector<Vec4>{{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}}));
  EXPECT_EQ(list_.batches()[1].mesh, MeshKind::sphere);
  EXPECT_EQ(list_.batches()[2].shade, Shade::unlit);
  EXPECT_EQ(t.engine.materials().find("red")->color(), (ColorRGBA{1, 0, 0, 1}));
}

TEST_F(MeshDrawListTest, HiddenDisabledInactiveAndFlattenedRenderersAreNotDrawn) {
  add("box", "red");
  add("box", "red").visible = false;
  add("box", "red").set_enabled(false);
  add("box", "red").game_object().set_active(false);
  // A zero scale along y makes the model matrix singular, so it has no inverse from which to
  // derive a normal matrix.
  add("box", "red").transform().set_local_scale(Vec3(1, 0, 1));
  build();
  EXPECT_EQ(drawn(), 1);
}

TEST_F(MeshDrawListTest, InstancesCarryTheirWorldPlacementAndNormalMatrix) {
  MeshRenderer& r = add("box", "red", Vec3(1, 2, 3));
  r.transform().set_local_scale(Vec3(2, 1, 1));
  build();
  const MeshInstance& inst = list_.instances()[0];
  EXPECT_EQ(Vec3(inst.model[3]), Vec3(1, 2, 3));
  // Normals of a stretched box stay perpendicular to its faces.
  const Vec3 n = glm::normalize(inst.normal_matrix * glm::normalize(Vec3(1, 1, 0)));
  // The tangent goes through the model and the normal through its own matrix. With x stretched by
  // 2, (1, -1, 0) becomes (2, -1, 0) and (1, 1, 0) becomes (0.5, 1, 0) in proportion, whose dot
  // product is 1 - 1 = 0. The model matrix on both would give 4 - 1 = 3.
  const Vec3 face_tangent = glm::mat3(inst.model) * glm::normalize(Vec3(1, -1, 0));
  EXPECT_NEAR(glm::dot(n, face_tangent), 0, 1e-5f);
}

// A mesh and the camera that the last step moved are drawn from and at their poses between
// that step's two, by the blend's fraction: the view, the eye and the particles' axes alike.
TEST_F(MeshDrawListTest, WhatTheLastStepMovedIsDrawnBetweenItsTwoPoses) {
  // Applies its change inside fixed_update, so that the poses before and after belong to one step
  // and can be blended.
  struct Mover : Component {
    std::function<void()> act;
    void fixed_update() override { act(); }
  };
  MeshRenderer& r = add("box", "red", Vec3(0, 0, 5));
  Transform& eye = camera->transform();
  r.game_object().add_component<Mover>().act = [&] {
    r.transform().set_position(Vec3(2, 0, 5));
    eye.set_position(Vec3(0, 0, 1));
    eye.set_rotation(Rotation::euler(0, 90, 0));
  };
  t.step(scene);
  // At a fraction of 0.5 the mesh, going from x 0 to 2, is drawn at 1, and the eye, going from z 0
  // to 1, at 0.5.
  build(false, 0, StepBlend{scene.fixed_steps(), 0.5f});
  EXPECT_NEAR(glm::distance(Vec3(list_.instances()[0].model[3]), Vec3(1, 0, 5)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(list_.eye(), Vec3(0, 0, 0.5f)), 0, 1e-5f);
  // Half of a 90 degree turn about a single axis is 45 degrees about that axis, so the expected
  // axes need no general interpolation.
  const Rotation half = Rotation::euler(0, 45, 0);
  EXPECT_NEAR(glm::distance(list_.eye_right(), half * Vec3(1, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(list_.eye_up(), half * Vec3(0, 1, 0)), 0, 1e-5f);
  const Mat4 view = Camera::view_matrix(Vec3(0, 0, 0.5f), half);
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(glm::distance(list_.view()[c], view[c]), 0, 1e-5f) << "column " << c;

  // With a fraction of 1 the later pose is expected exactly, so these checks compare without a
  // tolerance.
  build(false, 0, StepBlend{scene.fixed_steps(), 1});
  EXPECT_EQ(list_.view(), camera->view_matrix()) << "a whole step on: the camera's own view";
  EXPECT_EQ(Vec3(list_.instances()[0].model[3]), Vec3(2, 0, 5));
}

TEST_F(MeshDrawListTest, TheViewJoltMovesTheDrawnEyeInTheCamerasAxesOnly) {
  Transform& eye = camera->transform();
  eye.set_position(Vec3(1, 2, 3));
  eye.set_rotation(Rotation::euler(0, 90, 0));
  // Taken before the jolt is set, to compare with the camera's own view after the build.
  const Mat4 own = camera->view_matrix();
  camera->view_jolt = Vec3(0.2f, -0.1f, 0);
  build();
  // The jolt is turned by the camera's rotation before it is added. At 90 degrees about y the
  // camera's right is -Z, so 0.2 to the right lowers z from 3 to 2.8, and -0.1 up lowers y from 2
  // to 1.9.
  const Vec3 expected = Vec3(1, 2, 3) + eye.rotation() * Vec3(0.2f, -0.1f, 0);
  EXPECT_NEAR(glm::distance(list_.eye(), expected), 0, 1e-5f);
  EXPECT_EQ(list_.view(), Camera::view_matrix(list_.eye(), eye.rotation()));
  // Play's view of the camera stays where the transform is.
  EXPECT_EQ(camera->view_matrix(), own);
  EXPECT_EQ(eye.position(), Vec3(1, 2, 3));
}

TEST_F(MeshDrawListTest, TransparentMeshesComeLastFarToNear) {
  add("box", "glass", Vec3(0, 0, 5));
  add("box", "glass", Vec3(0, 0, 20));
  add("sphere", "glass", Vec3(0, 0, 10));
  add("box", "red", Vec3(0, 0, 30));
  build();
  const auto& b = list_.batches();
  // Both glass boxes share mesh and material but stay in separate batches, because the sphere at
  // 10 must be drawn between those at 20 and 5. The red box comes first although it was added last
  // and is the farthest.
  ASSERT_EQ(b.size(), 4u);
  EXPECT_FALSE(b[0].transparent);
  std::vector<float> z;
  for (size_t i = 1; i < b.size(); ++i) {
    EXPECT_TRUE(b[i].transparent);
    // The camera stands at the origin looking along +Z, so an instance's z is its distance.
    z.push_back(list_.instances()[b[i].first].model[3].z);
  }
  EXPECT_EQ(z, (std::vector<float>{20, 10, 5}));
}

TEST_F(MeshDrawListTest, FogIsTheSkyMaterialsFogColourElseTheClearColour) {
  // Without any settings the clear colour stands in for the fog colour, fog is on, and the light
  // still has a unit direction.
  FrameSettings plain = resolve_frame_settings(nullptr, *camera);
  EXPECT_EQ(plain.sky_color, Vec3(0.9f, 0.8f, 0.7f));
  EXPECT_TRUE(plain.fog);
  EXPECT_NEAR(glm::length(plain.light_direction), 1, 1e-5f);

  auto& settings = scene.create_object("look").add_component<RenderSettings>();
  settings.sky_material = t.engine.materials().find("sky");
  settings.light_rotation = Vec3(90, 0, 0);  // straight down
  FrameSettings s = resolve_frame_settings(&settings, *camera);
  EXPECT_EQ(s.sky_color, Vec3(0.2f, 0.4f, 0.6f));
  EXPECT_NEAR(s.light_direction.y, -1, 1e-5f);
  // A theme change shows at the next frame.
  settings.sky_material->set_color("_FogColor", {1, 0, 0, 1});
  // The same settings object is resolved a second time, so a colour kept from the first call would
  // fail here.
  EXPECT_EQ(resolve_frame_settings(&settings, *camera).sky_color, Vec3(1, 0, 0));
}

TEST_F(MeshDrawListTest, BlobShadowsLieOnTheGroundUnderTheirCastersAndFadeWithHeight) {
  auto& settings = scene.create_object("look").add_component<RenderSettings>();
  // With the ground at 0.5, a sphere of radius 0.5 centred at y 1 just touches it.
  settings.shadow_ground = 0.5f;
  settings.shadow_strength = 0.4f;
  add("sphere", "red", Vec3(2, 1, 5)).blob_shadow = true;      // resting on the ground
  add("sphere", "red", Vec3(-2, 2.5f, 5)).blob_shadow = true;  // 1.5 above it
  add("sphere", "red", Vec3(0, 10, 5)).blob_shadow = true;     // too high for a shadow
  add("sphere", "red", Vec3(0, -3, 5)).blob_shadow = true;     // sunk below the ground
  add("sphere", "red", Vec3(4, 1, 5));                         // casts none
  build();
  // Three of the five cast nothing: one is too high, one lies below the ground and one never asked
  // for a blob.
  ASSERT_EQ(list_.blobs().size(), 2u);
  const BlobInstance& low = list_.blobs()[0];
  const BlobInstance& high = list_.blobs()[1];
  EXPECT_EQ(low.center, Vec3(2, 0.5f, 5));
  // A caster resting on the ground gets the full shadow_strength, and height only takes away from
  // it.
  EXPECT_NEAR(low.alpha, 0.4f, 1e-5f);
  EXPECT_GT(low.radius, 0.5f);
  EXPECT_EQ(high.center, Vec3(-2, 0.5f, 5));
  EXPECT_GT(high.alpha, 0);
  EXPECT_LT(high.alpha, low.alpha);
}

TEST_F(MeshDrawListTest, ParticlesAreSimulatedAndSplitByBlending) {
  GameObject& holder = scene.create_object("holder");
  holder.transform().set_position(Vec3(10, 0, 0));
  // The child has no offset of its own, so its world position is the holder's (10, 0, 0), where
  // its particles are expected.
  GameObject& fx = scene.create_object("fx", &holder.transform());
  auto& local = fx.add_component<ParticleSystem>();
  local.world_space = false;
  local.burst = 3;
  // Without gravity or starting speed the particles stay at their emitter, so the position after
  // 0.1 s can be compared exactly.
  local.gravity = 0;
  local.start_speed = 0;
  local.play();
  auto& sparks = scene.create_object("sparks").add_component<ParticleSystem>();
  sparks.additive = true;
  sparks.burst = 5;
  sparks.square = true;
  sparks.play();
  build(false, 0.1f);
  ASSERT_EQ(list_.blended_particles().size(), 3u);
  ASSERT_EQ(list_.additive_particles().size(), 5u);
  EXPECT_EQ(list_.blended_particles()[0].position, Vec3(10, 0, 0)) << "carried by the object";
  EXPECT_EQ(list_.additive_particles()[0].square, 1.0f);
}

TEST_F(MeshDrawListTest, DebugLinesOnlyWhileTheOverlayIsShown) {
  struct Drawer : Component {
    void on_debug_draw(DebugDraw& d) override {
      d.line(Vec3(0), Vec3(1));
      d.wire_sphere(Vec3(0), 1);
    }
  };
  scene.create_object("drawer").add_component<Drawer>();
  build(false);
  EXPECT_TRUE(list_.debug_lines().empty());
  build(true);
  // One line, and a sphere as three circles of 24 segments, two ends each.
  EXPECT_EQ(list_.debug_lines().size(), 2u + 3u * 24u * 2u);
  // Starts at 2 to skip the ends of the plain line, which are not on the sphere. All later points
  // lie on circles of radius 1 around the origin.
  for (size_t i = 2; i < list_.debug_lines().size(); ++i)
    EXPECT_NEAR(glm::length(list_.debug_lines()[i].position), 1, 1e-5f);
}

}  // namespace
}  // namespace tr
