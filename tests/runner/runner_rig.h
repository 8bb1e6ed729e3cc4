// A small runner for the runner tests, built from a JSON template: a root tagged "Player" with
// `player`, an Animator and a capsule; a model with hips and neck bones that form a two-body
// ragdoll; a hair root tagged "RootHair" with `hair` and n sibling segments below it (each
// turned a little more, so their up directions differ); and a camera tagged "MainCamera"
// carrying `campos` aimed at the runner.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "runner/campos.h"
#include "runner/hair.h"
#include "runner/hairsigment.h"
#include "runner/player.h"
#include "support/test_engine.h"

namespace tr::test {

inline std::string runner_rig_json(int segments) {
  std::string bone_list, children;
  for (int k = 0; k < segments; ++k) {
    const std::string name = std::string("s").append(std::to_string(k));
    const char* comma = k ? ", " : "";
    bone_list.append(comma).append("\"hair/").append(name).append("\"");
    children.append(comma).append("{\"name\": \"").append(name);
    children.append("\", \"tag\": \"Hair\", \"position\": [0, ")
        .append(std::to_string(0.1 * (k + 1)));
    children.append(", 0], \"rotation\": [").append(std::to_string(-5 * k));
    children.append(", 0, 0], \"components\": [{\"type\": \"hairsigment\"}]}");
  }
  return R"({
    "name": "runner", "tag": "Player", "rotation": [0, 180, 0],
    "components": [
      {"type": "Animator"},
      {"type": "player", "anim": ".", "roothair": "hair", "neck": "model/hips/neck",
       "hips": "model/hips", "stickman": "model", "hair": "hair", "speed": 0.2,
       "maxspeed": 0.3, "timetostart": 3,
       "rbs": ["model/hips", "model/hips/neck"], "colls": ["model/hips", "model/hips/neck"]}],
    "children": [
      {"name": "model", "children": [
        {"name": "hips", "position": [0, 0.8, 0], "components": [
           {"type": "Rigidbody", "kinematic": true},
           {"type": "SphereCollider", "enabled": false}],
         "children": [
           {"name": "neck", "position": [0, 0.8, 0], "components": [
              {"type": "Rigidbody", "kinematic": true},
              {"type": "SphereCollider", "enabled": false}]}]}]},
      {"name": "hair", "tag": "RootHair", "position": [0, 1.7, 0.1], "rotation": [120, 0, 0],
       "components": [{"type": "hair", "a": 2, "b": 0.3, "c": 0.5, "hairbone": [)" +
         bone_list + R"(]}],
       "children": [)" +
         children + R"(]}]
  })";
}

struct RunnerRig {
  explicit RunnerRig(TestEngine& t, int segments = 4) : engine(t), scene(t.engine) {
    const Template& runner_t = t.add_template("runner", runner_rig_json(segments));
    root = scene.instantiate(runner_t);
    pl = root->get_component<player>();
    anim = root->get_component<Animator>();
    chain = pl->roothair.get();
    for (const auto& s : chain->hairbone)
      segs.push_back(s.get());
    cam = &scene.create_object("camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position(Vec3(0, 5, -8));
    rig = &cam->add_component<campos>();
    rig->target = &root->transform();
    pl->Cam = cam;
  }

  Transform& neck() const { return *pl->neck; }
  Transform& hips() const { return pl->hips->transform(); }
  GameObject& hair_object() const { return *pl->hair; }

  // One fixed step and one frame of the step's length, as the headless loop runs them.
  void step(int n = 1) { engine.step(scene, n); }

  TestEngine& engine;
  Scene scene;
  GameObject* root = nullptr;
  player* pl = nullptr;
  Animator* anim = nullptr;
  hair* chain = nullptr;
  std::vector<hairsigment*> segs;
  GameObject* cam = nullptr;
  campos* rig = nullptr;
};

inline void expect_vec_near(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Two rotations turn every direction alike.
inline void expect_rotation_near(const Rotation& a, const Rotation& b, float eps = 1e-4f) {
  expect_vec_near(a * Vec3(1, 0, 0), b * Vec3(1, 0, 0), eps);
  expect_vec_near(a * Vec3(0, 0, 1), b * Vec3(0, 0, 1), eps);
}

// Each segment sits one spacing along the up direction of the object before it.
inline void expect_laid_out_straight(const RunnerRig& r, float spacing, float eps = 1e-5f) {
  SCOPED_TRACE("laid out at " + std::to_string(spacing));
  const Transform* prev = &r.chain->transform();
  for (size_t k = 0; k < r.segs.size(); ++k) {
    SCOPED_TRACE("segment " + std::to_string(k));
    const Transform& s = r.segs[k]->transform();
    expect_vec_near(s.position(), prev->position() + prev->up() * spacing, eps);
    expect_vec_near(r.segs[k]->hairbonepos, s.position(), eps);
    prev = &s;
  }
}

}  // namespace tr::test
