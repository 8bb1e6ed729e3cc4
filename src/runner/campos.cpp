#include "runner/campos.h"

#include "platform/scene/fields.h"
#include "platform/scene/transform.h"

namespace tr {

void campos::visit_fields(FieldVisitor& v) {
  v.field("target", target);
  v.field("len", len);
}

void campos::start() {
  lenget();
}

void campos::lenget() {
  if (target) len = transform().position() - target->position();
}

void campos::fixed_update() {
  if (!target) return;
  const Vec3 T = target->position();
  // Only x is divided: the camera follows sideways steering at 40 % and drifts towards x = 0.
  transform().set_position(Vec3((T.x + len.x) / 2.5f, T.y + len.y, T.z + len.z));
}

}  // namespace tr
