// Image: a filled shape in its UIRect: a plain or rounded rectangle, or one of the simple
// procedural icons the HUD needs (coin, hand, arrow).
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

class Image : public Component {
 public:
  ColorRGBA color{1, 1, 1, 1};
  std::string shape = "rect";  // rect, rounded, circle, coin, hand, arrow
  float corner_radius = 16;    // pixels, for rounded

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
};

}  // namespace tr
