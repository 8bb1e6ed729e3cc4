// Button: when its UIRect is tapped (pressed and released inside it), calls the named operation
// on the target object's components, as a scene binding does. A touch reaches it through
// ui_touch (ui_input.h); while held down it draws darker and a little smaller.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Button : public Component {
 public:
  Ref<GameObject> target;
  std::string method;
  bool interactable = true;

  void visit_fields(FieldVisitor& v) override;
  // Calls the operation now; false (with a warning) if nothing answered to it.
  bool click();
  // Whether the pointer holds it down and is over it now.
  bool pressed() const;
};

}  // namespace tr
