#include "app/Hand.h"

#include <cmath>

#include "platform/app/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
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
  // The layout puts the pivot at the anchor point inside the nearest rectangle above plus the
  // anchored position, so the pivot lands on pixel column x when the offset is measured from
  // that anchor point.
  const UIRect* outer = nullptr;
  for (Transform* t = hand->transform().parent(); t && !outer; t = t->parent())
    outer = t->game_object().get_component<UIRect>();
  const Rect area = outer ? outer->screen_rect() : Rect{};
  const float anchor_x = area.min.x + (hand->anchor_min.x +
                                       (hand->anchor_max.x - hand->anchor_min.x) * hand->pivot.x) *
                                          area.size().x;
  hand->anchored_position.x = x - anchor_x;
}

}  // namespace tr
