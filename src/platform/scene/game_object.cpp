/*
 * Carries an object's active state down the hierarchy and turns changes into component calls.
 * set_active and reparent lead to refresh_activity, which combines the object's own flag with its
 * parent's state, recurses into the children and wakes, enables or disables components. Components
 * added to an active object go through the same steps at once.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_context.h"

namespace tr {

const LifeToken& life_token(const GameObject* object) {
  return object->life_;
}
const LifeToken& life_token(const Transform* transform) {
  return life_token(&transform->game_object());
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::set_tag(std::string tag) {
  if (tag == tag_) return;
  // The scene finds the list to edit through the current tag_, so the old entry must go before the
  // assignment and the new one come after it.
  scene_->unindex_tag(*this);
  tag_ = std::move(tag);
  scene_->index_tag(*this);
}

Component& GameObject::add_component(std::unique_ptr<Component> component) {
  component->owner_ = this;
  components_.push_back(std::move(component));
  Component& c = *components_.back();
  if (active_in_hierarchy_ && built_) {
    scene_->note_list_addition(*this);
    c.awoken_ = true;
    c.awake();
    // awake may have disabled the component, deactivated the object, or toggled the component off
    // and on, which already ran on_enable; the checks prevent a wrong or second call.
    if (c.enabled_ && !c.live_ && active_in_hierarchy_) {
      c.live_ = true;
      c.on_enable();
      scene_->queue_start(c);
    }
  }
  return c;
}

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  refresh_activity();
}

void GameObject::refresh_activity() {
  if (!built_) return;
  const Transform* parent = transform_.parent_;
  // scene_index_ starts at 0 before the object is added, so the slot must also hold this very
  // object.
  const bool attached =
      scene_index_ < scene_->objects_.size() && scene_->objects_[scene_index_].get() == this;
  const bool now =
      attached && active_self_ && (!parent || parent->game_object().active_in_hierarchy_);
  if (now == active_in_hierarchy_) return;
  // Stored before the recursion, since each child reads its parent's value from here.
  active_in_hierarchy_ = now;
  // The top of the change speaks for its subtree in the scene's update lists.
  const bool top = !parent || parent->game_object().active_in_hierarchy_;
  if (now) {
    if (top) scene_->note_list_addition(*this);
    activate_components();
    // Walks a copy, because callbacks may attach or detach children.
    for (Transform* child : std::vector<Transform*>(transform_.children_))
      child->game_object().refresh_activity();
  } else {
    // Children first, so a child never sees its parent's components already disabled.
    for (Transform* child : std::vector<Transform*>(transform_.children_))
      child->game_object().refresh_activity();
    deactivate_components();
    // Comes after deactivate_components, as the scene drops only entries whose live_ is already
    // false.
    if (top) scene_->note_list_stop(*this);
  }
}

void GameObject::activate_components() {
  // Indexes and re-reads the size because awake or on_enable may add components; the loop ends if
  // one deactivates the object.
  for (size_t i = 0; i < components_.size() && active_in_hierarchy_; ++i) {
    Component& c = *components_[i];
    if (!c.awoken_) {
      c.awoken_ = true;
      c.awake();
    }
    if (c.enabled_ && !c.live_ && active_in_hierarchy_) {
      c.live_ = true;
      c.on_enable();
      if (!c.started_) scene_->queue_start(c);
    }
  }
}

void GameObject::deactivate_components() {
  for (auto& c : components_) {
    if (c->live_) {
      c->live_ = false;
      c->on_disable();
    }
  }
}

bool GameObject::reparent(GameObject* parent, bool keep_world) {
  // The world pose is read before detach, which clears the parent it depends on.
  const Vec3 world_pos = transform_.position();
  const Rotation world_rot = transform_.rotation();
  const Vec3 world_scale = transform_.lossy_scale();
  if (parent && &parent->scene() != scene_) return false;
  scene_->detach(*this);
  scene_->attach(*this, parent ? &parent->transform_ : nullptr);
  if (keep_world) {
    transform_.set_position(world_pos);
    transform_.set_rotation(world_rot);
    // A world scale of 6 under a parent scale of 2 gives a local 3. A parent axis of 0 cannot be
    // divided by, so the world value is used as it is.
    const Vec3 ps = parent ? parent->transform_.lossy_scale() : Vec3(1);
    transform_.set_local_scale(Vec3(ps.x != 0 ? world_scale.x / ps.x : world_scale.x,
                                    ps.y != 0 ? world_scale.y / ps.y : world_scale.y,
                                    ps.z != 0 ? world_scale.z / ps.z : world_scale.z));
  }
  // The new parent may differ in activity from the old one.
  refresh_activity();
  return true;
}

int GameObject::send_message(std::string_view method) {
  int called = 0;
  const ComponentRegistry& registry = scene_->context().registry();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (const auto* op = registry.find_method(c, method)) {
      (*op)(c);
      ++called;
    }
  }
  return called;
}

}  // namespace tr
