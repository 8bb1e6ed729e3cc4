#include "course/balzam.h"

#include "common/out_of_play.h"
#include "common/tags.h"
#include "course/lookups.h"
#include "platform/app/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"

namespace tr {

void balzam::visit_fields(FieldVisitor& v) {
  v.field("adds", adds);
}

GameObject& balzam::pickup() const {
  Transform* parent = transform().parent();
  return parent ? parent->game_object() : game_object();
}

void balzam::fixed_update() {
  // A missed balm goes as soon as the camera is past it.
  if (out_of_play(scene(), transform().position(), OutOfPlay{.behind = 0}))
    scene().destroy(pickup());
}

void balzam::on_trigger_enter(Collider& other) {
  if (!other.game_object().compare_tag(tags::Player)) return;
  if (pickup().marked_for_removal()) return;  // already taken in this step: it works once
  if (hair* h = find_root_hair(scene())) h->grow(adds);
  scene().destroy(pickup());
  engine().note("balm");
}

}  // namespace tr
