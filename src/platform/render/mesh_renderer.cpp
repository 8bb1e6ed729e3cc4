#include "platform/render/mesh_renderer.h"

#include "platform/render/material.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace tr {

namespace {
constexpr const char* kMeshes[] = {"box", "sphere", "capsule", "cylinder", "cone", "plane", "quad"};
}

void MeshRenderer::visit_fields(FieldVisitor& v) {
  v.field("mesh", mesh);
  v.field("flat", flat);
  v.field("blob_shadow", blob_shadow);
  v.field("visible", visible);
  v.field("material", material_);
}

void MeshRenderer::validate(ContentErrors& errors) const {
  bool known = false;
  for (const char* m : kMeshes)
    known = known || mesh == m;
  if (!known)
    errors.add("mesh",
               "unknown mesh \"" + mesh + "\" (box, sphere, capsule, cylinder, cone, plane, quad)");
}

Material& MeshRenderer::material() {
  if (!own_) {
    material_ = material_ ? material_->clone(material_->name() + " (instance)")
                          : std::make_shared<Material>(game_object().name() + " (instance)");
    own_ = true;
  }
  return *material_;
}

}  // namespace tr
