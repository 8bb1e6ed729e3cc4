// The knock-down and the camera-parented spawns shared by the crowd's characters (stickman,
// afroman, afroboss). Plain functions: each character decides when to call them and with what.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tr {

class Collider;
class GameObject;
class Scene;

// Every rigid body and every collider on `root` and its active descendants.
void gather_ragdoll(GameObject& root, std::vector<Ref<Rigidbody>>& rbs,
                    std::vector<Ref<Collider>>& colls);

// Makes each body non-kinematic, pushes it and moves its object onto the loose-body layer.
void push_ragdoll(const std::vector<Ref<Rigidbody>>& rbs, const Vec3& push, ForceMode mode);

// Switches every ragdoll collider on, then the character's own capsule off (it is among them).
void ragdoll_colliders_on(const std::vector<Ref<Collider>>& colls, Collider* own);

// Instantiates `t` at `world_position` as a child of the main camera, keeping its world
// placement, so that it travels with the view. Returns the new object (nullptr if none).
GameObject* spawn_with_camera(Scene& scene, const TemplateRef& t, const Vec3& world_position);

}  // namespace tr
