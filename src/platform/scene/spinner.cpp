/*
 * Adds a small turn to the object's local rotation each update.
 */
#include "platform/scene/spinner.h"

#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_context.h"

namespace tr {

void Spinner::visit_fields(FieldVisitor& v) {
  v.field("degrees_per_second", degrees_per_second);
}

void Spinner::update() {
  const float dt = context().time().delta_time;
  // Scaled by elapsed time, so speed ignores frame rate: 90 degrees per second over 0.5 s adds 45.
  transform().set_local_rotation(transform().local_rotation() *
                                 Rotation::euler(degrees_per_second * dt));
}

}  // namespace tr
