/*
 * Turns an animated character into a loose ragdoll: the caller gathers its bodies and colliders,
 * later pushes the bodies and switches the colliders over. A separate helper spawns objects that
 * travel with the camera.
 */
#include "crowd/ragdoll.h"

#include "common/tags.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tr {

void gather_ragdoll(GameObject& root, std::vector<Ref<Rigidbody>>& rbs,
                    std::vector<Ref<Collider>>& colls) {
  // Cleared first, so gathering again replaces the lists instead of adding duplicates.
  rbs.clear();
  for (Rigidbody* rb : root.get_components_in_children<Rigidbody>())
    rbs.emplace_back(rb);
  colls.clear();
  for (Collider* c : root.get_components_in_children<Collider>())
    colls.emplace_back(c);
}

void push_ragdoll(const std::vector<Ref<Rigidbody>>& rbs, const Vec3& push, ForceMode mode) {
  for (const Ref<Rigidbody>& rb : rbs) {
    if (!rb) continue;
    // Must precede the force, which a kinematic body would not respond to.
    rb->set_kinematic(false);
    rb->add_force(push, mode);
    rb->game_object().set_layer(kLooseBodyLayer);
  }
}

void ragdoll_colliders_on(const std::vector<Ref<Collider>>& colls, Collider* own) {
  for (const Ref<Collider>& c : colls)
    if (c) c->set_enabled(true);
  // Has to follow the loop, which would otherwise switch this collider back on.
  if (own) own->set_enabled(false);
}

GameObject* spawn_with_camera(Scene& scene, const TemplateRef& t, const Vec3& world_position) {
  if (!t) return nullptr;
  GameObject* spawned = scene.instantiate(t);
  if (!spawned) return nullptr;
  spawned->transform().set_position(world_position);
  // Parented after being placed; without a main camera the object is still returned, unparented.
  if (GameObject* cam = scene.find_with_tag(tags::MainCamera))
    spawned->transform().set_parent(&cam->transform(), true);
  return spawned;
}

}  // namespace tr
