#include "course/Deadend.h"

#include "common/tags.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/fields.h"

namespace tr {

void Deadend::visit_fields(FieldVisitor& v) {
  v.field("MR", MR);
}

void Deadend::start() {
  if (MR) MR->visible = false;
}

void Deadend::on_trigger_stay(Collider& other) {
  // Each ragdoll part is carried by its own collider's event.
  GameObject& body = other.game_object();
  if (body.layer() == kLooseBodyLayer) body.transform().translate(Vec3(0, 0, 0.15f));
}

}  // namespace tr
