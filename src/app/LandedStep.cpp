/*
 * Waits for a landing note, finds the block whose label matches, and from then on rewrites that
 * block's colour every frame. Each write lightens the colour saved at the landing, not the one on
 * screen, so the brightening does not compound.
 */
#include "app/LandedStep.h"

#include <cmath>
#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/text.h"

namespace tr {

void LandedStep::visit_fields(FieldVisitor& v) {
  v.field("pulse_seconds", pulse_seconds);
  v.field("pulses", pulses);
  v.field("lit", lit);
}

void LandedStep::validate(ContentErrors& errors) const {
  if (!(pulse_seconds > 0)) errors.add("pulse_seconds", "must be above 0");
  if (!(pulses >= 0)) errors.add("pulses", "must not be below 0");
  if (!(lit >= 0 && lit <= 1)) errors.add("lit", "must be 0-1");
}

void LandedStep::awake() {
  inbox_.listen(engine());
}

MeshRenderer* LandedStep::find_block(const Scene& scene, std::string_view multiplier) {
  if (multiplier.empty()) return nullptr;
  // A step is an object with a "label" text and a "block" renderer side by side.
  for (Text* label : scene.find_components<Text>()) {
    // The text must match exactly: a note of "4.70" does not find a step labelled "4.7".
    if (label->game_object().name() != "label" || label->text() != multiplier) continue;
    Transform* step = label->transform().parent();
    if (!step) continue;
    if (Transform* block = step->find("block"))
      if (auto* r = block->game_object().get_component<MeshRenderer>()) return r;
  }
  return nullptr;
}

std::optional<ColorRGBA> LandedStep::step_color(const Scene& scene, std::string_view multiplier) {
  MeshRenderer* block = find_block(scene, multiplier);
  if (!block || !block->shared_material()) return std::nullopt;
  return block->shared_material()->color();
}

ColorRGBA LandedStep::lighten(const ColorRGBA& c, float amount) {
  const float a = clamp01(amount);
  return ColorRGBA{c.r + (1 - c.r) * a, c.g + (1 - c.g) * a, c.b + (1 - c.b) * a, c.a};
}

float LandedStep::glow(float age) const {
  if (age >= pulse_seconds) return lit;
  // Flashes bright at once, then pulses, settling on `lit`.
  const float t = std::max(0.0f, age) / pulse_seconds;
  const float wave = 0.5f + 0.5f * std::cos(t * pulses * 2 * kPi);
  // The factor (1 - t) shrinks the swing so that it meets `lit` without a jump. With the defaults
  // the glow is 0.8 at the landing, 0.35 at 0.2 s and 0.65 at the next peak, 0.4 s.
  return lit + (0.8f - lit) * wave * (1 - t);
}

std::optional<ColorRGBA> LandedStep::landed_color() const {
  if (!block_) return std::nullopt;
  return base_;
}

void LandedStep::update() {
  for (const std::string& note : inbox_.take()) {
    // Once a block is lit, later landings are ignored; a note that matched no step leaves the way
    // open for another.
    if (note.rfind("boss_land:", 0) != 0 || block_) continue;
    MeshRenderer* block = find_block(scene(), std::string_view(note).substr(10));
    if (!block) continue;
    block_ = block;
    // Has to be read before the first set_color below, which overwrites it.
    base_ = block->material().color();
    age_ = 0;
  }
  if (!block_) return;
  age_ += engine().time().delta_time;
  block_->material().set_color(lighten(base_, glow(age_)));
}

}  // namespace tr
