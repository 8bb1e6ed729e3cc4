// Image: a filled shape in its UIRect, tinted by `color`: a plain or rounded rectangle, a
// circle (an ellipse in a rectangle that is not square), or one of the simple procedural icons
// the HUD needs (coin, pointing hand, left-right arrow), drawn from shapes.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

enum class ImageShape { rect, rounded, circle, coin, hand, arrow };

class Image : public Component {
 public:
  ColorRGBA color{1, 1, 1, 1};
  std::string shape = "rect";  // rect, rounded, circle, coin, hand, arrow
  float corner_radius = 16;    // pixels, for rounded

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  // The shape named by `shape` (rect for an unknown name, which validate refuses).
  ImageShape shape_kind() const;
};

}  // namespace tr
