/*
 * Counts physics steps and spawns a copy of the template when the count passes clock. With clock =
 * 2, the timer reaches 3 on the third step, spawns and restarts from 0.
 */
#include "course/emmiter.h"

#include "platform/scene/scene.h"

namespace tr {

void emmiter::visit_fields(FieldVisitor& v) {
  v.field("inst", inst);
  v.field("clock", clock);
}

void emmiter::validate(ContentErrors& errors) const {
  if (!inst) errors.add("inst", "needs the template to spawn");
}

void emmiter::fixed_update() {
  timer = timer + 1;
  if (timer > clock) {
    timer = 0;
    // The timer is already reset here, so a failed spawn waits a full period before the next try.
    if (GameObject* made = scene().instantiate(inst))
      made->transform().set_position(transform().position());
  }
}

}  // namespace tr
