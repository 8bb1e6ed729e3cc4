#include "platform/render/render_settings.h"

#include "platform/render/material.h"
#include "platform/render/render_list.h"
#include "platform/scene/fields.h"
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
  if (!(fog_start >= 0)) errors.add("fog_start", "must not be negative");
  if (!(fog_end > fog_start)) errors.add("fog_end", "must be beyond fog_start");
  if (!(shadow_strength >= 0 && shadow_strength <= 1)) errors.add("shadow_strength", "must be 0-1");
}

void RenderSettings::on_enable() {
  scene().system<RenderList>().add(*this);
}

void RenderSettings::on_disable() {
  scene().system<RenderList>().remove(*this);
}

}  // namespace tr
