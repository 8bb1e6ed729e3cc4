/*
 * Exposes a label's fields by name, checks their ranges, and keeps the label registered with the
 * scene's UiSystem from enable to disable.
 */
#include "platform/ui/text.h"

#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"

namespace tr {

void Text::visit_fields(FieldVisitor& v) {
  v.field("text", text_);
  v.field("font_size", font_size);
  v.field("color", color);
  v.field("align", align);
  v.field("world_space", world_space);
  v.field("outline", outline);
}

void Text::validate(ContentErrors& errors) const {
  // Negating the range also catches NaN, which fails both comparisons.
  if (!(font_size > 0 && font_size < 10000))
    errors.add("font_size", "must be above 0 and below 10000");
  if (align < 0 || align > 2) errors.add("align", "must be 0 (left), 1 (centre) or 2 (right)");
}

void Text::on_enable() {
  scene().system<UiSystem>().add(*this);
}

void Text::on_disable() {
  if (auto* ui = scene().find_system<UiSystem>()) ui->remove(*this);
}

TextAlign Text::alignment() const {
  // Out-of-range values fall to the nearer side: -3 gives left, 7 gives right.
  return align <= 0 ? TextAlign::left : (align >= 2 ? TextAlign::right : TextAlign::center);
}

}  // namespace tr
