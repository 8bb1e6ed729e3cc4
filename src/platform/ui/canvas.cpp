/*
 * Registers enabled canvases with the scene's UiSystem and passes the view rectangle down to the
 * UI below.
 */
#include "platform/ui/canvas.h"

#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_context.h"
#include "platform/ui/ui_system.h"

namespace tr {

void Canvas::visit_fields(FieldVisitor& v) {
  v.field("sort_order", sort_order);
}

void Canvas::on_enable() {
  scene().system<UiSystem>().add(*this);
}

void Canvas::on_disable() {
  if (auto* ui = scene().find_system<UiSystem>()) ui->remove(*this);
}

void Canvas::layout(const Rect& view) {
  // Stored even when a UIRect takes over the layout, since rect() falls back to it when there is
  // none.
  view_ = view;
  if (auto* rect = game_object().get_component<UIRect>())
    rect->layout(view);
  else
    layout_children(transform(), view, UiSpace{});
}

Rect Canvas::rect() const {
  if (auto* r = game_object().get_component<UIRect>()) return r->screen_rect();
  return view_;
}

Rect ui_view_rect(const Scene& scene) {
  return {Vec2(0), scene.context().screen_size()};
}

Rect ui_safe_rect(const Scene& scene) {
  const ScreenInsets inset = scene.context().safe_area();
  Rect r = ui_view_rect(scene);
  r.min += Vec2(inset.left, inset.bottom);
  r.max -= Vec2(inset.right, inset.top);
  // Insets wider than the view give an empty rectangle, not an inverted one: min 60 and max 40
  // become 60 and 60.
  r.max = glm::max(r.max, r.min);
  return r;
}

}  // namespace tr
