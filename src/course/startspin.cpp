/*
 * Hands the runner a mode, this trigger's position and an angle on each entry, and hides the
 * marker mesh at start.
 */
#include "course/startspin.h"

#include "common/spinmode.h"
#include "common/tags.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/fields.h"
#include "runner/player.h"

namespace tr {

void startspin::visit_fields(FieldVisitor& v) {
  v.field("MR", MR);
  v.field("spinmode", spinmode);
  v.field("angle", angle);
}

void startspin::validate(ContentErrors& errors) const {
  // Both ends are accepted, so 0 and 5 pass while -1 and 6 are reported.
  if (spinmode < Run || spinmode > Ready)
    errors.add("spinmode", "must be a runner mode, 0 (Run) to 5 (Ready)");
}

void startspin::start() {
  if (MR) MR->visible = false;
}

void startspin::on_trigger_enter(Collider& other) {
  if (!other.game_object().compare_tag(tags::Player)) return;
  auto* runner = other.game_object().get_component<player>();
  // The tag alone is not enough: a tagged object without a player component is ignored.
  if (!runner) return;
  runner->enter_from_trigger(spinmode, transform().position(), angle);
}

}  // namespace tr
