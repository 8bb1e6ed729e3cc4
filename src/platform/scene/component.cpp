/*
 * Forwards a component's lookups to its owner and keeps its live state in step with the enabled
 * flag, telling the scene's lists when that state changes. A per-step, per-frame or trigger hook
 * left in its base version clears its own bit in hooks_ when first called.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tr {

const LifeToken& life_token(const Component* component) {
  return life_token(&component->game_object());
}

Transform& Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return owner_->scene();
}
SceneContext& Component::context() const {
  return owner_->scene().context();
}
Engine& Component::engine() const {
  return owner_->scene().engine();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Here only the flag is stored; GameObject::activate_components reads it when the object becomes
  // active.
  if (!owner_ || !owner_->active_in_hierarchy() || !owner_->built_) return;
  Scene& s = owner_->scene();
  if (enabled && !live_) {
    live_ = true;
    s.note_list_addition(*owner_);
    on_enable();
    if (!started_) s.queue_start(*this);
  } else if (!enabled && live_) {
    live_ = false;
    // live_ must already be false, because the scene drops the list entries whose live_ is
    // cleared.
    s.note_list_stop(*owner_);
    on_disable();
  }
}

void Component::drop_hook(Hook hook) {
  // With all bits set, dropping kUpdate (2) turns 0xff into 0xfd.
  hooks_ &= static_cast<std::uint8_t>(~hook);
  if (owner_) owner_->scene().note_hook_dropped();
}

// The base versions mark the hook as unused, so the scene stops calling it.
void Component::fixed_update() {
  drop_hook(kFixedUpdate);
}
void Component::update() {
  drop_hook(kUpdate);
}
void Component::late_update() {
  drop_hook(kLateUpdate);
}
void Component::on_trigger_enter(Collider&) {
  drop_hook(kTriggerEnter);
}
void Component::on_trigger_stay(Collider&) {
  drop_hook(kTriggerStay);
}
void Component::on_trigger_exit(Collider&) {
  drop_hook(kTriggerExit);
}

}  // namespace tr
