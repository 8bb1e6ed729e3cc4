#include "platform/render/auto_destroy.h"

#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_context.h"

namespace tr {

void AutoDestroy::visit_fields(FieldVisitor& v) {
  v.field("seconds", seconds);
}

void AutoDestroy::validate(ContentErrors& errors) const {
  if (!(seconds >= 0)) errors.add("seconds", "must not be negative");
}

void AutoDestroy::update() {
  // The tolerance absorbs the rounding of a clock summed from frame times: 5 steps of 0.02 s
  // make 0.1 s.
  elapsed_ += context().time().delta_time;
  if (elapsed_ + 1e-4f >= seconds) scene().destroy(game_object());
}

}  // namespace tr
