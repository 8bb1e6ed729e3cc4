/*
 * Starts each segment's simulated position at its transform's place, so the chain moves on from
 * there.
 */
#include "runner/hairsigment.h"

#include "platform/scene/fields.h"
#include "platform/scene/transform.h"

namespace tr {

void hairsigment::visit_fields(FieldVisitor& v) {
  v.field("hairbonepos", hairbonepos);
  v.field("wind", wind);
}

void hairsigment::start() {
  hairbonepos = transform().position();
}

}  // namespace tr
