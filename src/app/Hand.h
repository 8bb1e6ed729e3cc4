// Hand: sways the tutorial hand image from side to side, each physics step, around 45 % of the
// screen width. The game manager shows and hides the hand's canvas; this only moves the image.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class UIRect;

class Hand : public Component {
 public:
  Ref<UIRect> hand;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void fixed_update() override;

  // The hand's pixel column at `seconds` since start on a screen `width` pixels wide.
  static float sway_x(int width, double seconds);
};

}  // namespace tr
