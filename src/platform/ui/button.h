// Button: when its UIRect is tapped (press and release inside it), calls the named operation
// on the target object's components, as a scene binding does.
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
  // Calls the operation now; false if nothing answered to it.
  bool click();
};

}  // namespace tr
