#include "platform/ui/button.h"

#include "platform/core/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace tr {

void Button::visit_fields(FieldVisitor& v) {
  v.field("target", target);
  v.field("method", method);
  v.field("interactable", interactable);
}

bool Button::click() {
  if (!interactable || !target) return false;
  if (target->send_message(method) > 0) return true;
  log_warning("button " + game_object().name() + ": nothing on " + target->name() +
              " answers to \"" + method + "\"");
  return false;
}

}  // namespace tr
