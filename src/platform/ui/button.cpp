/*
 * Turns a click into a message to the target object, and reads the pressed state from the UiSystem
 * instead of keeping its own.
 */
#include "platform/ui/button.h"

#include "platform/core/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"

namespace tr {

void Button::visit_fields(FieldVisitor& v) {
  v.field("target", target);
  v.field("method", method);
  v.field("interactable", interactable);
}

bool Button::click() {
  if (!interactable) return false;
  if (!target) {
    log_warning("button " + game_object().name() + ": no target for \"" + method + "\"");
    return false;
  }
  // One answer is enough for success.
  if (target->send_message(method) > 0) return true;
  log_warning("button " + game_object().name() + ": nothing on " + target->name() +
              " answers to \"" + method + "\"");
  return false;
}

bool Button::pressed() const {
  const UiSystem* ui = scene().find_system<UiSystem>();
  // Without a UiSystem in the scene the button reads as not pressed.
  return ui && ui->held_inside && ui->held.get() == this;
}

}  // namespace tr
