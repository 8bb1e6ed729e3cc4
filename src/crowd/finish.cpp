/*
 * Builds the finish row once, in start: each pass makes one step under the level root, gives it
 * the camera and game manager, and sets its multiplier, position, label and colour. The colour is
 * carried from one pass to the next, so the order of the steps shapes the gradient.
 */
#include "crowd/finish.h"

#include <cmath>
#include <iterator>

#include "common/tags.h"
#include "crowd/multiplier_label.h"
#include "crowd/stup.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"

namespace tr {

namespace {

constexpr ColorRGBA kMagenta{1, 0, 1, 1};
constexpr ColorRGBA kRed{1, 0, 0, 1};
constexpr ColorRGBA kYellow{1, 0.9215686f, 0.01568628f, 1};
constexpr ColorRGBA kGreen{0, 1, 0, 1};
constexpr ColorRGBA kBlue{0, 0, 1, 1};

constexpr ColorRGBA kPalette[] = {kMagenta, kRed,    kYellow, kGreen, kBlue,   kMagenta,
                                  kRed,     kYellow, kGreen,  kBlue,  kMagenta};
constexpr int kPaletteSize = static_cast<int>(std::size(kPalette));

// Blends linearly, alpha included: t = 0 keeps c and t = 1 gives the target.
ColorRGBA toward(const ColorRGBA& c, const ColorRGBA& target, float t) {
  return {c.r + (target.r - c.r) * t, c.g + (target.g - c.g) * t, c.b + (target.b - c.b) * t,
          c.a + (target.a - c.a) * t};
}

}  // namespace

void finish::visit_fields(FieldVisitor& v) {
  v.field("stup", stup);
  v.field("addpos", addpos);
}

void finish::validate(ContentErrors& errors) const {
  if (!stup) errors.add("stup", "needs the step template (with a stup component)");
}

void finish::start() {
  if (GameObject* cam = scene().find_with_tag(tags::MainCamera)) Cam = cam;
  // The running colour starts at blue, apart from the palette (whose first entry is magenta).
  ColorRGBA c = kBlue;
  if (GameObject* gm = scene().find_with_tag(tags::GM)) GM = gm->get_component<GameFlow>();
  if (!GM || !stup) return;

  // 11 / 41, about 0.268, serves both as palette entries per step and as the blend amount.
  const float t = static_cast<float>(kPaletteSize) / static_cast<float>(kSteps);
  Transform* parent = GM->level_root();
  const Vec3 origin = transform().position();
  for (int a = 0; a < kSteps; ++a) {
    // Steps 0 to 3 give index 0 and step 4 (1.07) gives 1; the last, step 40 (10.73), gives 10,
    // the final entry, so the index stays in range.
    const int i = static_cast<int>(std::floor(static_cast<float>(a) * t));
    // Moves only part of the way to the entry: the first step goes from blue to about (0.27, 0,
    // 1).
    c = toward(c, kPalette[i], t);

    GameObject* step = scene().instantiate(stup, parent);
    if (!step) return;
    // The qualifier is needed because the member `stup` hides the class of the same name.
    tr::stup* s = step->get_component<tr::stup>();
    if (!s) continue;
    s->cam = Cam;
    s->GM = GM;
    s->coof = 1.0f + static_cast<float>(a) * 0.1f;
    step->transform().set_position(origin + static_cast<float>(a) * addpos);
    if (s->Tmp) s->Tmp->set_text(multiplier_label(s->coof));
    // Each step takes its own material instance.
    if (s->Mr) s->Mr->material().set_color("_Color", c);
  }
}

}  // namespace tr
