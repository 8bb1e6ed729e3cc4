// Canvas: the root of a screen UI. Its rectangle is the whole game view; the UI below it is
// laid out from it and drawn over the 3D scene in child order.
#pragma once

#include "platform/scene/component.h"

namespace tr {

class Canvas : public Component {
 public:
  int sort_order = 0;  // higher canvases draw later (on top)
  void visit_fields(FieldVisitor& v) override;
};

}  // namespace tr
