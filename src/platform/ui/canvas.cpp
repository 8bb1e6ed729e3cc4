#include "platform/ui/canvas.h"

#include "platform/scene/fields.h"

namespace tr {

void Canvas::visit_fields(FieldVisitor& v) {
  v.field("sort_order", sort_order);
}

}  // namespace tr
