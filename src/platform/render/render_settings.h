// RenderSettings: a scene's look, set once per scene by designers: the sky material (its
// "_FogColor" is the sky and the fog colour), linear distance fog, the one directional light
// with its ambient, and the blob shadows' ground. The first live one in a scene is used; a scene
// without one gets the defaults below and fog in its camera's clear colour.
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

class Material;

class RenderSettings : public Component {
 public:
  std::shared_ptr<Material> sky_material;
  bool fog = true;
  float fog_start = 30;  // distance from the camera where fog begins
  float fog_end = 140;   // distance where only the fog colour is left
  // The light's direction as Euler degrees: it shines along the rotated +Z.
  Vec3 light_rotation{50, -30, 0};
  ColorRGBA light_color{0.72f, 0.7f, 0.64f, 1};
  ColorRGBA ambient_color{0.46f, 0.48f, 0.56f, 1};
  float shadow_ground = 0;        // height of the ground that blob shadows lie on
  float shadow_strength = 0.35f;  // darkness of a blob shadow right under its caster

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void on_enable() override;
  void on_disable() override;
  // Shows the light's direction from the object.
  void on_debug_draw(DebugDraw& draw) override;

  int& render_slot() { return render_slot_; }  // for the RenderList

 private:
  int render_slot_ = -1;
};

}  // namespace tr
