#include "platform/render/auto_destroy.h"

#include "platform/app/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"

namespace tr {

void AutoDestroy::visit_fields(FieldVisitor& v) {
  v.field("seconds", seconds);
}

void AutoDestroy::validate(ContentErrors& errors) const {
  if (!(seconds >= 0)) errors.add("seconds", "must not be negative");
}

void AutoDestroy::update() {
  elapsed_ += engine().time().delta_time;
  if (elapsed_ >= seconds) scene().destroy(game_object());
}

}  // namespace tr
