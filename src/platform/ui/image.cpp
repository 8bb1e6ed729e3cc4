#include "platform/ui/image.h"

#include "platform/scene/fields.h"

namespace tr {

void Image::visit_fields(FieldVisitor& v) {
  v.field("color", color);
  v.field("shape", shape);
  v.field("corner_radius", corner_radius);
}

void Image::validate(ContentErrors& errors) const {
  for (const char* s : {"rect", "rounded", "circle", "coin", "hand", "arrow"})
    if (shape == s) return;
  errors.add("shape", "unknown shape \"" + shape + "\" (rect, rounded, circle, coin, hand, arrow)");
}

}  // namespace tr
