/*
 * Ties shapes to the scene's physics world: enabling a shape enters it, disabling takes it out,
 * and the chain of parents decides which body moves it. Derived shapes visit the shared fields
 * before their own, and their validate reports bad dimensions without changing them.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

namespace tr {

void Collider::visit_fields(FieldVisitor& v) {
  v.field("is_trigger", is_trigger);
  v.field("center", center);
}

void Collider::on_enable() {
  scene().system<PhysicsWorld>().add(*this);
}

void Collider::on_disable() {
  // With no world in the scene there is nothing to leave, hence the null check.
  if (auto* world = scene().find_system<PhysicsWorld>()) world->remove(*this);
}

// Starts at its own object, so a body there wins over a parent's. Nothing is cached: a changed
// parent counts at the next call.
Rigidbody* Collider::attached_rigidbody() const {
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->game_object().get_component<Rigidbody>()) return rb;
  return nullptr;
}

GameObject& Collider::body_object() const {
  Rigidbody* rb = attached_rigidbody();
  return rb ? rb->game_object() : game_object();
}

void BoxCollider::visit_fields(FieldVisitor& v) {
  Collider::visit_fields(v);
  v.field("size", size);
}
void BoxCollider::validate(ContentErrors& errors) const {
  // Written as a negation so that NaN, which fails every comparison, is reported too.
  if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) errors.add("size", "must not be negative");
}

void SphereCollider::visit_fields(FieldVisitor& v) {
  Collider::visit_fields(v);
  v.field("radius", radius);
}
void SphereCollider::validate(ContentErrors& errors) const {
  if (!(radius > 0)) errors.add("radius", "must be greater than 0");
}

void CapsuleCollider::visit_fields(FieldVisitor& v) {
  Collider::visit_fields(v);
  v.field("radius", radius);
  v.field("height", height);
  v.field("direction", direction);
}
void CapsuleCollider::validate(ContentErrors& errors) const {
  if (!(radius > 0)) errors.add("radius", "must be greater than 0");
  if (!(height >= 0)) errors.add("height", "must not be negative");
  if (direction < 0 || direction > 2) errors.add("direction", "must be 0 (x), 1 (y) or 2 (z)");
}

}  // namespace tr
