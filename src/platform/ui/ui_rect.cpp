#include "platform/ui/ui_rect.h"

#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace tr {

namespace {
void visit_vec2(FieldVisitor& v, std::string_view name, Vec2& value) {
  Vec3 wide(value, 0);
  v.field(name, wide);
  value = Vec2(wide);
}
}  // namespace

void UIRect::visit_fields(FieldVisitor& v) {
  visit_vec2(v, "anchor_min", anchor_min);
  visit_vec2(v, "anchor_max", anchor_max);
  visit_vec2(v, "pivot", pivot);
  visit_vec2(v, "anchored_position", anchored_position);
  visit_vec2(v, "size_delta", size_delta);
}

void UIRect::layout(const Rect& parent) {
  const Vec2 psize = parent.size();
  const Vec2 amin = parent.min + anchor_min * psize;
  const Vec2 amax = parent.min + anchor_max * psize;
  const Vec2 size = (amax - amin) + size_delta;
  // The pivot sits at the anchors' pivot point plus the anchored position.
  const Vec2 pivot_at = amin + (amax - amin) * pivot + anchored_position;
  Rect r{pivot_at - size * pivot, pivot_at + size * (Vec2(1) - pivot)};
  const Vec3 s = transform().local_scale();
  r.min = pivot_at + (r.min - pivot_at) * Vec2(s.x, s.y);
  r.max = pivot_at + (r.max - pivot_at) * Vec2(s.x, s.y);
  screen_rect_ = r;
  for (Transform* child : transform().children())
    if (auto* cr = child->game_object().get_component<UIRect>()) cr->layout(screen_rect_);
}

void rebuild_layout(UIRect& rect) {
  Transform* parent = rect.transform().parent();
  UIRect* parent_rect = parent ? parent->game_object().get_component<UIRect>() : nullptr;
  rect.layout(parent_rect ? parent_rect->screen_rect() : Rect{});
}

}  // namespace tr
