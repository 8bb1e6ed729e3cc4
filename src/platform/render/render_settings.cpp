/*
 * Offers a scene's look settings to the field visitor by name, checks the ranges that later
 * arithmetic needs, and keeps the component in the scene's RenderList while it is enabled, which
 * is where the renderer finds it.
 */
#include "platform/render/render_settings.h"

#include "platform/render/debug_draw.h"
#include "platform/render/material.h"
#include "platform/render/render_list.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tr {

void RenderSettings::visit_fields(FieldVisitor& v) {
  v.field("sky_material", sky_material);
  v.field("fog", fog);
  v.field("fog_start", fog_start);
  v.field("fog_end", fog_end);
  v.field("light_rotation", light_rotation);
  v.field("light_color", light_color);
  v.field("ambient_color", ambient_color);
  v.field("shadow_ground", shadow_ground);
  v.field("shadow_strength", shadow_strength);
}

void RenderSettings::validate(ContentErrors& errors) const {
  if (sky_material && !sky_material->has_color("_FogColor"))
    errors.add("sky_material", "material \"" + sky_material->name() + "\" has no _FogColor");
  // The range tests are negated so that a NaN, which fails every comparison, is reported too.
  if (!(fog_start >= 0)) errors.add("fog_start", "must not be negative");
  // Equal values are refused as well, because the renderer divides by fog_end - fog_start.
  if (!(fog_end > fog_start)) errors.add("fog_end", "must be beyond fog_start");
  if (!(shadow_strength >= 0 && shadow_strength <= 1)) errors.add("shadow_strength", "must be 0-1");
}

void RenderSettings::on_enable() {
  scene().system<RenderList>().add(*this);
}

void RenderSettings::on_disable() {
  scene().system<RenderList>().remove(*this);
}

void RenderSettings::on_debug_draw(DebugDraw& draw) {
  const Vec3 from = transform().position();
  const Vec3 along = Rotation::euler(light_rotation) * Vec3(0, 0, 1);
  const Vec3 to = from + along * 2.0f;
  draw.set_color({1, 0.95f, 0.3f, 1});
  draw.wire_sphere(from, 0.25f);
  draw.line(from, to);
  // An arrow head, across the light.
  const Vec3 side = normalized_or_zero(glm::cross(along, Vec3(0, 1, 0))) * 0.2f;
  // Each stroke runs from the tip 0.4 back along the shaft and up to 0.2 aside.
  draw.line(to, to - along * 0.4f + side);
  draw.line(to, to - along * 0.4f - side);
}

}  // namespace tr
