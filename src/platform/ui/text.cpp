#include "platform/ui/text.h"

#include "platform/scene/fields.h"

namespace tr {

void Text::visit_fields(FieldVisitor& v) {
  v.field("text", text_);
  v.field("font_size", font_size);
  v.field("color", color);
  v.field("align", align);
  v.field("world_space", world_space);
  v.field("outline", outline);
}

}  // namespace tr
