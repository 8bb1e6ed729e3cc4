#include "app/fps.h"

#include <string>

#include "platform/app/engine.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace tr {

void fps::visit_fields(FieldVisitor& v) {
  v.field("text", text);
  v.field("timer", timer);
}

void fps::validate(ContentErrors& errors) const {
  if (!text) errors.add("text", "needs the Text label that shows the rate");
}

void fps::fixed_update() {
  ++timer;
}

void fps::update() {
  if (timer <= 30) return;
  const float seconds = engine().time().unscaled_delta_time;
  const float rate = seconds > 0 ? 1.0f / seconds : 0.0f;
  // A frame too short to measure (zero length, or a rate beyond an int) has no rate to show:
  // the old text stays and the refresh stays due for the next measurable frame.
  if (!(seconds > 0) || !(rate < 2147483648.0f)) return;
  timer = 0;
  if (text) text->set_text(std::to_string(static_cast<int>(rate)));
}

}  // namespace tr
