/*
 * Connects an object to the drawing of a primitive. Enabling puts the component in its scene's
 * RenderList and disabling takes it out, while the mesh stays a name that validate() checks
 * against the known kinds.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/render_list.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tr {

void MeshRenderer::visit_fields(FieldVisitor& v) {
  v.field("mesh", mesh);
  v.field("flat", flat);
  v.field("blob_shadow", blob_shadow);
  v.field("visible", visible);
  v.field("material", material_);
}

void MeshRenderer::validate(ContentErrors& errors) const {
  if (!mesh_kind_from_name(mesh))
    errors.add("mesh",
               "unknown mesh \"" + mesh + "\" (box, sphere, capsule, cylinder, cone, plane, quad)");
}

void MeshRenderer::on_enable() {
  scene().system<RenderList>().add(*this);
}

void MeshRenderer::on_disable() {
  scene().system<RenderList>().remove(*this);
}

Material& MeshRenderer::material() {
  // The copy is made once, and later calls return the same one. With no material assigned, a new
  // default one is named after the object.
  if (!own_) {
    material_ = material_ ? material_->clone(material_->name() + " (instance)")
                          : std::make_shared<Material>(game_object().name() + " (instance)");
    own_ = true;
  }
  return *material_;
}

}  // namespace tr
