// SkyContrast: keeps one shared material from melting into the sky. Each frame it compares the
// material's own colour with the sky's colour of the level's theme; where they are too alike
// (the boss's purple afro under the purple sky) it shows the fallback colour instead, and the
// material's own colour again under the other skies. One per watched material; presentation
// only.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

class Material;

class SkyContrast : public Component {
 public:
  std::shared_ptr<Material> sky;       // its "_FogColor" is the sky the level shows
  std::shared_ptr<Material> material;  // the watched one
  ColorRGBA fallback{1, 1, 1, 1};
  float min_difference = 0.35f;  // the least colour distance (RGB, 0..1.73) that still reads

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void late_update() override;

  static float difference(const ColorRGBA& a, const ColorRGBA& b);

 private:
  std::optional<ColorRGBA> own_;  // the material's colour as the content gave it
};

}  // namespace tr
