#include "runner/copyposition.h"

#include "platform/scene/fields.h"
#include "platform/scene/transform.h"

namespace tr {

void copyposition::visit_fields(FieldVisitor& v) {
  v.field("target", target);
  v.field("X", X);
  v.field("Y", Y);
  v.field("Z", Z);
  v.field("prest", prest);
}

void copyposition::start() {
  if (target) len = transform().position() - target->position();
}

void copyposition::fixed_update() {
  // With no axis followed the object stays exactly where it is (no world/local round trip).
  if (!target || !(X || Y || Z)) return;
  const Vec3 T = target->position();
  Vec3 p = transform().position();
  if (X) p.x = prest ? T.x : T.x + len.x;
  if (Y) p.y = prest ? T.y : T.y + len.y;
  if (Z) p.z = prest ? T.z : T.z + len.z;
  transform().set_position(p);
}

}  // namespace tr
