/*
 * Records the placed rotation and position in start, then derives each frame's pose from those and
 * the clock, so offsets never add up and the figure cannot drift.
 */
#include "app/IdleSway.h"

#include <cmath>

#include "platform/app/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/transform.h"

namespace tr {

void IdleSway::visit_fields(FieldVisitor& v) {
  v.field("figure", figure);
  v.field("model", model);
  v.field("turn_degrees", turn_degrees);
  v.field("turn_seconds", turn_seconds);
  v.field("breath", breath);
  v.field("breath_seconds", breath_seconds);
}

void IdleSway::validate(ContentErrors& errors) const {
  if (!figure) errors.add("figure", "needs the figure to keep alive");
  // Both periods are divisors in update.
  if (!(turn_seconds > 0)) errors.add("turn_seconds", "must be above 0");
  if (!(breath_seconds > 0)) errors.add("breath_seconds", "must be above 0");
}

void IdleSway::start() {
  if (figure) heading_ = figure->local_rotation();
  if (model) model_at_ = model->local_position();
}

void IdleSway::update() {
  const float t = static_cast<float>(engine().time().time);
  const float turn = turn_degrees * std::sin(2 * kPi * t / turn_seconds);
  if (figure) figure->set_local_rotation(Rotation::Yaw(turn) * heading_);
  if (model) {
    // Runs from 0 up to `breath` and back, never below the placed height: with the defaults the
    // rise is 0 at 0 s, 0.0175 at 0.4 s and 0.035 at 0.8 s.
    const float rise = breath * 0.5f * (1 - std::cos(2 * kPi * t / breath_seconds));
    model->set_local_position(model_at_ + Vec3(0, rise, 0));
  }
}

}  // namespace tr
