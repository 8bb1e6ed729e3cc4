#include "app/Hand.h"

#include <cmath>

#include "platform/app/engine.h"
#include "platform/scene/fields.h"
#include "platform/ui/ui_rect.h"

namespace tr {

void Hand::visit_fields(FieldVisitor& v) {
  v.field("hand", hand);
}

void Hand::validate(ContentErrors& errors) const {
  if (!hand) errors.add("hand", "needs the UIRect of the hand image");
}

float Hand::sway_x(int width, double seconds) {
  // The centre uses integer divisions, so an odd width keeps the centre of the even one below.
  const float swing = std::sin(2.0f * static_cast<float>(seconds)) * static_cast<float>(width) / 10;
  return swing + static_cast<float>(width / 2) - static_cast<float>(width / 20);
}

void Hand::fixed_update() {
  if (!hand) return;  // the image was removed with its canvas
  const float x = sway_x(engine().services().screen_width(), engine().time().time);
  // The pivot's place on screen is the UI's world position; y stays where it is.
  hand->set_screen_position(Vec2(x, hand->screen_position().y));
}

}  // namespace tr
