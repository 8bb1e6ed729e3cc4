/*
 * Remembers the material's first seen colour and each frame picks between it and the fallback by
 * its distance from the sky's colour, so the choice reverses itself when the sky changes.
 */
#include "app/SkyContrast.h"

#include <cmath>

#include "platform/render/material.h"
#include "platform/scene/fields.h"

namespace tr {

void SkyContrast::visit_fields(FieldVisitor& v) {
  v.field("sky", sky);
  v.field("material", material);
  v.field("fallback", fallback);
  v.field("min_difference", min_difference);
}

void SkyContrast::validate(ContentErrors& errors) const {
  if (!sky) errors.add("sky", "needs the sky material");
  if (!material) errors.add("material", "needs the material to keep apart from the sky");
  if (!(min_difference >= 0)) errors.add("min_difference", "must not be below 0");
}

// Alpha takes no part in the distance.
float SkyContrast::difference(const ColorRGBA& a, const ColorRGBA& b) {
  const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return std::sqrt(r * r + g * g + bl * bl);
}

void SkyContrast::late_update() {
  if (!sky || !material) return;
  // Must be read before the first set_color below: after that the material may be holding the
  // fallback.
  if (!own_) own_ = material->color();
  const bool melts = difference(*own_, sky->get_color("_FogColor")) < min_difference;
  const ColorRGBA want = melts ? fallback : *own_;
  if (!(material->color() == want)) material->set_color(want);
}

}  // namespace tr
