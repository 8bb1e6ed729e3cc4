#include "crowd/money.h"
#include "platform/app/engine.h"

#include "common/tags.h"
#include "crowd/CoinManager.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"

namespace tr {

void money::visit_fields(FieldVisitor& v) {
  v.field("scale", scale);
  v.field("selftarget", selftarget);
}

void money::validate(ContentErrors& errors) const {
  if (!(scale > 0)) errors.add("scale", "must be greater than 0: it divides the coin's size");
}

void money::start() {
  if (GameObject* counter = scene().find_with_tag(tags::CoinTarget))
    target = counter->get_component<CoinManager>();
}

void money::fixed_update() {
  Transform& t = transform();
  if (GameObject* cam = scene().find_with_tag(tags::MainCamera)) {
    // The same size on screen at any distance from the camera.
    const float d = distance(t.position(), cam->transform().position());
    t.set_local_scale(Vec3((1.0f / scale) * d));
  }
  if (!move) {
    if (distance(t.local_position(), selftarget) > 0.1f) {
      t.set_local_position(approach(t.local_position(), selftarget, 0.05f));
      return;
    }
    move = true;
  }
  if (target) t.set_position(approach(t.position(), target->transform().position(), 0.05f));
}

void money::on_trigger_enter(Collider&) {
  // Counted on its first entry only, even when two are reported in the same step.
  if (game_object().marked_for_removal()) return;
  // Any entry counts: the counter is placed where only coins reach it.
  scene().destroy(game_object());
  if (target) target->addcoin();
  engine().note("coin_counted");
}

}  // namespace tr
