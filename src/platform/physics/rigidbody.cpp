/*
 * Holds game code's changes to a body until the physics step: setters update the component at once
 * and mark `pending_`, and enabling or disabling joins or leaves the world.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/fields.h"

namespace tr {

void Rigidbody::visit_fields(FieldVisitor& v) {
  v.field("mass", mass);
  v.field("use_gravity", use_gravity);
  v.field("kinematic", kinematic_);
  v.field("drag", drag);
  v.field("angular_drag", angular_drag);
}

void Rigidbody::validate(ContentErrors& errors) const {
  // Negated so that a NaN mass is reported too.
  if (!(mass > 0)) errors.add("mass", "must be greater than 0");
  if (drag < 0) errors.add("drag", "must not be negative");
}

void Rigidbody::on_enable() {
  scene().system<PhysicsWorld>().add(*this);
}

void Rigidbody::on_disable() {
  // With no physics world found, there is nothing to leave.
  if (auto* world = scene().find_system<PhysicsWorld>()) world->remove(*this);
}

void Rigidbody::set_velocity(const Vec3& v) {
  // A non-finite vector is dropped whole, keeping the earlier velocity and flag.
  if (!is_finite(v)) return;
  velocity_ = v;
  pending_.velocity_set = true;
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
  if (!is_finite(w)) return;
  angular_velocity_ = w;
  pending_.angular_velocity_set = true;
}

void Rigidbody::set_kinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // A kinematic body never counts as asleep, even before the next step.
  if (kinematic) sleeping_ = false;
  pending_.kinematic_changed = true;
}

// Summed apart, since only forces scale with the step: forces of 3 and 4 along x leave 7.
void Rigidbody::add_force(const Vec3& f, ForceMode mode) {
  if (!is_finite(f)) return;  // a NaN push must never reach the solver
  (mode == ForceMode::force ? pending_.force : pending_.impulse) += f;
}

}  // namespace tr
