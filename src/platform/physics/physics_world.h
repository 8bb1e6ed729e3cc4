// PhysicsWorld: the scene's rigid-body world on Bullet, one per scene
// (`scene.system<PhysicsWorld>()`). Colliders, rigid bodies and joints register themselves when
// they are switched on and leave when switched off or removed. Once per fixed step, after every
// fixed_update, it pushes what game code changed into the world (placements of kinematic bodies
// and plain colliders, switches, layers, pushes), runs exactly one simulation step of the fixed
// step, writes the dynamic bodies back to their transforms and delivers that step's trigger
// events. Bullet stays behind this header.
#pragma once

#include <memory>
#include <optional>

#include "platform/physics/raycast.h"
#include "platform/scene/scene.h"

namespace tr {

class Collider;
class Rigidbody;
class Joint;

class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void after_fixed_update() override;
  void on_object_removed(GameObject& object) override;

  // Registration, from the components' on_enable and on_disable.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  void add(Joint& joint);
  void remove(Joint& joint);

  // The nearest non-trigger collider on a layer of `mask` along the ray, within max_distance
  // (infinity: 10 km). Sees the scene as game code has placed it so far.
  std::optional<RaycastHit> raycast(const Ray& ray, float max_distance, LayerMask mask);

  // For tests and tools: how many Bullet collision objects and constraints the world holds.
  int collision_object_count() const;
  int constraint_count() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tr
