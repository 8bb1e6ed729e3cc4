/*
 * Describes a filled shape by name and maps that name to an ImageShape through one table, which
 * validation and lookup share.
 */
#include "platform/ui/image.h"

#include <array>
#include <utility>

#include "platform/scene/fields.h"

namespace tr {

namespace {
constexpr std::array<std::pair<const char*, ImageShape>, 6> kShapes{{
    {"rect", ImageShape::rect},
    {"rounded", ImageShape::rounded},
    {"circle", ImageShape::circle},
    {"coin", ImageShape::coin},
    {"hand", ImageShape::hand},
    {"arrow", ImageShape::arrow},
}};
}  // namespace

void Image::visit_fields(FieldVisitor& v) {
  v.field("color", color);
  v.field("shape", shape);
  v.field("corner_radius", corner_radius);
}

void Image::validate(ContentErrors& errors) const {
  // Written as a negated comparison so that NaN, which fails any comparison with 0, is refused
  // too.
  if (!(corner_radius >= 0)) errors.add("corner_radius", "must be 0 or more");
  // A match leaves the function, so further checks belong above this loop.
  for (const auto& [name, kind] : kShapes)
    if (shape == name) return;
  errors.add("shape", "unknown shape \"" + shape + "\" (rect, rounded, circle, coin, hand, arrow)");
}

ImageShape Image::shape_kind() const {
  for (const auto& [name, kind] : kShapes)
    if (shape == name) return kind;
  return ImageShape::rect;
}

}  // namespace tr
