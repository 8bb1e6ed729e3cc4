// MeshRenderer: draws a low-poly primitive generated in code (see mesh_builder.h for the kinds
// and their sizes) with a material. Materials are shared; material() makes this renderer's own
// copy on first use, leaving the shared one alone. While enabled on an active object it is in
// its scene's RenderList; `visible` hides it without leaving the list.
#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

class Material;

class MeshRenderer : public Component {
 public:
  // "box", "sphere", "capsule", "cylinder", "cone", "plane", "quad".
  std::string mesh = "box";
  bool flat = true;          // flat normals (faceted look) or smooth
  bool blob_shadow = false;  // a soft dark disc on the ground below
  bool visible = true;       // hiding keeps the component enabled

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void on_enable() override;
  void on_disable() override;

  const std::shared_ptr<Material>& shared_material() const { return material_; }
  void set_shared_material(std::shared_ptr<Material> m) { material_ = std::move(m); }
  // This renderer's own material instance, made from the shared one on first call.
  Material& material();
  bool has_own_material() const { return own_; }

  int& render_slot() { return render_slot_; }  // for the RenderList

 private:
  int render_slot_ = -1;
  std::shared_ptr<Material> material_;
  bool own_ = false;
};

}  // namespace tr
