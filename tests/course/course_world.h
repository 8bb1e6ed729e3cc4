// A small game scene for the course objects' tests: the main camera, the game manager with its
// level root, the runner, the hair root with a few segments and a loose hair piece template.
// The game manager is switched off so that it builds nothing; hooks are called directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/tags.h"
#include "flow/GameManager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "runner/hair.h"
#include "runner/hairsigment.h"
#include "runner/player.h"
#include "support/test_engine.h"

namespace tr::test {

inline constexpr const char* kHairPieceJson = R"({
  "name": "piece", "tag": "hairsegment", "scale": [0.2, 0.4, 0.2],
  "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]
})";

class CourseWorld : public ::testing::Test {
 protected:
  CourseWorld()
      : scene(t.engine),
        camera(scene.create_object("camera")),
        gm_object(scene.create_object("gm")),
        level(scene.create_object("level")),
        runner_object(scene.create_object("runner")),
        root_hair_object(scene.create_object("roothair", &runner_object.transform())) {
    piece = TemplateRef(&t.add_template("hair_piece_test", kHairPieceJson));
    t.engine.random().set_seed(7);

    camera.set_tag(tags::MainCamera);
    camera.transform().set_position(Vec3(0, 5, -1000));

    gm_object.set_tag(tags::GM);
    gm = &gm_object.add_component<GameManager>();
    gm->set_enabled(false);  // fields only: it must not build a level here
    gm->CurLevel = &level;

    runner_object.set_tag(tags::Player);
    runner = &runner_object.add_component<player>();
    runner_collider = &runner_object.add_component<CapsuleCollider>();

    root_hair_object.set_tag(tags::RootHair);
    roothair = &root_hair_object.add_component<hair>();
    for (int k = 0; k < 2; ++k) {
      GameObject& g = scene.create_object("segment" + std::to_string(k));
      g.set_tag(tags::Hair);
      segments[k] = &g.add_component<hairsigment>();
      segment_colliders[k] = &g.add_component<SphereCollider>();
      roothair->hairbone.emplace_back(segments[k]);
    }
  }

  // An object with a collider and the given tag, as a body that enters a trigger.
  Collider& body(const std::string& tag, const Vec3& at = Vec3(0)) {
    GameObject& g = scene.create_object("body_" + tag);
    g.set_tag(tag);
    g.transform().set_position(at);
    return g.add_component<BoxCollider>();
  }

  // The loose hair pieces under the level root.
  int pieces() const { return level.transform().child_count(); }

  // Runs start() of everything now, as the first frame would.
  template <class T>
  T& started(T& c) {
    scene.ensure_started(c);
    return c;
  }

  TestEngine t;
  Scene scene;
  GameObject& camera;
  GameObject& gm_object;
  GameObject& level;
  GameObject& runner_object;
  GameObject& root_hair_object;
  GameManager* gm = nullptr;
  player* runner = nullptr;
  Collider* runner_collider = nullptr;
  hair* roothair = nullptr;
  hairsigment* segments[2] = {};
  Collider* segment_colliders[2] = {};
  TemplateRef piece;
};

}  // namespace tr::test
