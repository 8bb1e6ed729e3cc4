/*
 * Lays rectangles out from the top down: each UIRect resolves its anchors inside the parent
 * rectangle, combines its own scale with the parent's space, and passes both on to its children.
 * Anchors and sizes are worked out unscaled in layout space, and UiSpace carries the result to the
 * screen. The last parent rectangle and space are kept, so moving one rectangle can redo its own
 * subtree without starting again at the root.
 */
#include "platform/ui/ui_rect.h"

#include <cmath>
#include <utility>

#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace tr {

namespace {
// Goes through a Vec3 and copies back, so a visitor that writes to the field changes the Vec2.
void visit_vec2(FieldVisitor& v, std::string_view name, Vec2& value) {
  Vec3 wide(value, 0);
  v.field(name, wide);
  value = Vec2(wide);
}
}  // namespace

Rect UiSpace::to_screen(const Rect& r) const {
  Rect s{to_screen(r.min), to_screen(r.max)};
  if (s.min.x > s.max.x) std::swap(s.min.x, s.max.x);
  if (s.min.y > s.max.y) std::swap(s.min.y, s.max.y);
  return s;
}

void UIRect::visit_fields(FieldVisitor& v) {
  visit_vec2(v, "anchor_min", anchor_min);
  visit_vec2(v, "anchor_max", anchor_max);
  visit_vec2(v, "pivot", pivot);
  visit_vec2(v, "anchored_position", anchored_position);
  visit_vec2(v, "size_delta", size_delta);
  v.field("safe_area", safe_area);
}

Rect UIRect::inside_safe_area(const Rect& parent, const UiSpace& parent_space) const {
  const Vec2 k = parent_space.scale;
  if (k.x == 0 || k.y == 0) return parent;  // scaled to nothing: no screen point maps back
  // The safe rectangle in the parent's layout space.
  const Rect screen = ui_safe_rect(scene());
  // The inverse of to_screen; a negative scale swaps the corners, hence the reordering below.
  Rect safe{(screen.min - parent_space.offset) / k, (screen.max - parent_space.offset) / k};
  if (safe.min.x > safe.max.x) std::swap(safe.min.x, safe.max.x);
  if (safe.min.y > safe.max.y) std::swap(safe.min.y, safe.max.y);
  Rect r{glm::max(parent.min, safe.min), glm::min(parent.max, safe.max)};
  r.max = glm::max(r.max, r.min);  // a parent wholly outside keeps an empty edge of itself
  return r;
}

void UIRect::layout(const Rect& parent) {
  layout(parent, UiSpace{});
}

void UIRect::layout(const Rect& parent, const UiSpace& parent_space) {
  parent_rect_ = parent;
  parent_space_ = parent_space;
  const Rect area = safe_area ? inside_safe_area(parent, parent_space) : parent;
  const Vec2 psize = area.size();
  const Vec2 amin = area.min + anchor_min * psize;
  const Vec2 amax = area.min + anchor_max * psize;
  // With a 720-wide area, anchors 0 and 1 and size_delta -40 give 680; equal anchors leave
  // size_delta as the whole size.
  const Vec2 size = (amax - amin) + size_delta;
  anchor_point_ = amin + (amax - amin) * pivot;
  pivot_point_ = anchor_point_ + anchored_position;
  local_rect_ = {pivot_point_ - size * pivot, pivot_point_ + size * (Vec2(1) - pivot)};
  // This object's scale about its pivot, inside the parent's space.
  const Vec3 s = transform().local_scale();
  const Vec2 scale(s.x, s.y);
  space_.scale = parent_space.scale * scale;
  // Scaling about the pivot leaves it in place: pivot 100 at scale 0.5 gives offset 50, so point
  // 100 maps to 50 + 0.5 * 100 = 100.
  space_.offset = parent_space.to_screen(pivot_point_ * (Vec2(1) - scale));
  screen_rect_ = space_.to_screen(local_rect_);
  layout_children(transform(), local_rect_, space_);
}

Vec2 UIRect::screen_position() {
  rebuild_layout(*this);
  return parent_space_.to_screen(pivot_point_);
}

void UIRect::set_screen_position(const Vec2& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  // Refreshes the parent space and anchor point that the inverse mapping below reads.
  rebuild_layout(*this);
  const Vec2 k = parent_space_.scale;
  if (k.x == 0 || k.y == 0) return;  // a parent scaled to nothing: no place maps there
  anchored_position = (p - parent_space_.offset) / k - anchor_point_;
  layout(parent_rect_, parent_space_);
}

void layout_children(Transform& object, const Rect& parent, const UiSpace& space) {
  for (Transform* child : object.children()) {
    if (auto* rect = child->game_object().get_component<UIRect>())
      rect->layout(parent, space);
    else
      layout_children(*child, parent, space);
  }
}

void rebuild_layout(UIRect& rect) {
  UIRect* outer = &rect;
  // No early exit: the last UIRect met on the way up is the outermost.
  for (Transform* t = rect.transform().parent(); t; t = t->parent())
    if (auto* r = t->game_object().get_component<UIRect>()) outer = r;
  outer->layout(ui_view_rect(rect.scene()));
}

}  // namespace tr
