// HiddenUnderOverlay: hides its object's Image and Text while either end-of-level overlay is
// up, so a HUD piece such as the elapsed time does not sit on top of the win or lose screen.
// Checked every frame after the game has shown or hidden the overlays.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class GameObject;

class HiddenUnderOverlay : public Component {
 public:
  Ref<GameObject> win;
  Ref<GameObject> lost;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void late_update() override;
};

}  // namespace tr
