/*
 * Enters joints into the scene's physics world while they are enabled, and checks their settings.
 * Each derived joint visits and validates the shared fields first, then adds its own angle limits.
 * Checks add to one error list instead of stopping, so a single pass can report several faults.
 */
#include "platform/physics/joint.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

namespace tr {

void Joint::visit_fields(FieldVisitor& v) {
  v.field("connected_body", connected_body);
  v.field("anchor", anchor);
  v.field("axis", axis);
}

void Joint::validate(ContentErrors& errors) const {
  if (!game_object().get_component<Rigidbody>())
    errors.add("connected_body", "the joint's own object has no Rigidbody to connect");
  // An empty reference skips this test, because a joint may hold its body to the world.
  if (connected_body && &connected_body->game_object() == &game_object())
    errors.add("connected_body", "must be another object's body");
  if (normalized_or_zero(axis) == Vec3(0)) errors.add("axis", "must not be zero");
}

void Joint::on_enable() {
  scene().system<PhysicsWorld>().add(*this);
}

void Joint::on_disable() {
  if (auto* world = scene().find_system<PhysicsWorld>()) world->remove(*this);
}

void ConeTwistJoint::visit_fields(FieldVisitor& v) {
  Joint::visit_fields(v);
  v.field("swing_axis", swing_axis);
  v.field("swing1_span", swing1_span);
  v.field("swing2_span", swing2_span);
  v.field("twist_span", twist_span);
}

void ConeTwistJoint::validate(ContentErrors& errors) const {
  Joint::validate(errors);
  // The three spans share one range; the negated test also catches NaN.
  auto span = [&](const char* name, float value) {
    if (!(value >= 0 && value <= 180)) errors.add(name, "must be 0 to 180 degrees");
  };
  span("swing1_span", swing1_span);
  span("swing2_span", swing2_span);
  span("twist_span", twist_span);
}

void HingeJoint::visit_fields(FieldVisitor& v) {
  Joint::visit_fields(v);
  v.field("low", low);
  v.field("high", high);
}

void HingeJoint::validate(ContentErrors& errors) const {
  Joint::validate(errors);
  if (!(low >= -180 && low <= 180)) errors.add("low", "must be -180 to 180 degrees");
  if (!(high >= -180 && high <= 180)) errors.add("high", "must be -180 to 180 degrees");
  // Equal limits pass. With low 30 and high -10 both range checks pass and only this one reports;
  // a NaN limit is reported above and not again here.
  if (low > high) errors.add("high", "must not be below low");
}

}  // namespace tr
