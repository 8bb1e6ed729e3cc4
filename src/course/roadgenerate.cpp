#include "course/roadgenerate.h"

#include "common/out_of_play.h"
#include "platform/scene/scene.h"

namespace tr {

void roadgenerate::visit_fields(FieldVisitor& v) {
  v.field("coll", coll);
  v.field("road", road);
  v.field("parentpos", parentpos);
  v.field("addpos", addpos);
}

void roadgenerate::validate(ContentErrors& errors) const {
  if (!coll)
    errors.add("coll", "needs the generator's trigger (a BoxCollider)");
  else if (!coll->is_trigger)
    errors.add("coll", "the generator's volume must be a trigger");
  if (!road) errors.add("road", "needs the next road segment's template");
  if (!parentpos) errors.add("parentpos", "needs the segment this generator belongs to");
}

void roadgenerate::on_trigger_enter(Collider& other) {
  (void)other;  // any body at all
  // Spent once its trigger is off; this also holds when several bodies arrive in one step.
  if (!coll || !coll->is_active_and_enabled() || !parentpos) return;
  if (GameObject* next = scene().instantiate(road))
    next->transform().set_position(parentpos->position() + addpos);
  coll->set_enabled(false);
}

void roadgenerate::update() {
  // The segment goes once the camera is well past its start.
  if (parentpos && out_of_play(scene(), parentpos->position(), OutOfPlay{.behind = 80}))
    scene().destroy(parentpos->game_object());
}

}  // namespace tr
