/*
 * Blends a road's material between its starting colour and kPulse, driven by the engine's clock.
 * The start colour is captured once in start(), and fixed_update() mixes from that copy, because
 * mixing from the current colour would feed each result into the next.
 */
#include "course/RoadColor.h"

#include <cmath>

#include "platform/app/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/fields.h"

namespace tr {

namespace {
constexpr ColorRGBA kPulse{1, 0, 0.15f, 1};
}  // namespace

void RoadColor::visit_fields(FieldVisitor& v) {
  v.field("roadmap", roadmap);
  v.field("startcolor", startcolor);
}

void RoadColor::validate(ContentErrors& errors) const {
  if (!roadmap) errors.add("roadmap", "needs the road's MeshRenderer");
}

void RoadColor::start() {
  if (roadmap) startcolor = roadmap->material().color();
}

void RoadColor::fixed_update() {
  if (!roadmap) return;
  const float t = static_cast<float>(engine().time().time);
  // Maps the sine from -1..1 to 0..1: at t = 0, k is 0.5, an even mix; at t = pi/4 it is 1, fully
  // kPulse.
  const float k = (std::sin(2.0f * t) + 1.0f) * 0.5f;
  const float j = 1.0f - k;
  roadmap->material().set_color(
      ColorRGBA{startcolor.r * j + kPulse.r * k, startcolor.g * j + kPulse.g * k,
                startcolor.b * j + kPulse.b * k, startcolor.a * j + kPulse.a * k});
}

}  // namespace tr
