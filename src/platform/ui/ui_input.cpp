#include "platform/ui/ui_input.h"

#include <functional>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace tr {

namespace {

bool usable(const Button& b) {
  return b.is_active_and_enabled() && b.interactable;
}

// Visits the live buttons of every canvas in drawing order with the rectangle each covers
// (its own UIRect's, or that of its nearest UI ancestor).
void walk_buttons(Transform& t, const Rect& parent,
                  const std::function<void(Button&, const Rect&)>& visit) {
  GameObject& g = t.game_object();
  if (!g.active_in_hierarchy()) return;
  const UIRect* own = g.get_component<UIRect>();
  const Rect& rect = own ? own->screen_rect() : parent;
  if (Button* b = g.get_component<Button>(); b && usable(*b)) visit(*b, rect);
  for (Transform* child : t.children())
    walk_buttons(*child, rect, visit);
}

void walk_all_buttons(Scene& scene, const std::function<void(Button&, const Rect&)>& visit) {
  const Rect view = ui_view_rect(scene);
  for (Canvas* canvas : scene.system<UiSystem>().layout(view))
    walk_buttons(canvas->transform(), view, visit);
}

// The rectangle of a live button after the latest layout, if it is still on a canvas.
std::optional<Rect> live_rect(Scene& scene, const Button& button) {
  std::optional<Rect> found;
  walk_all_buttons(scene, [&](Button& b, const Rect& r) {
    if (&b == &button) found = r;
  });
  return found;
}

}  // namespace

Button* button_at(Scene& scene, Vec2 pixel) {
  Button* top = nullptr;
  walk_all_buttons(scene, [&](Button& b, const Rect& r) {
    if (r.contains(pixel)) top = &b;
  });
  return top;
}

bool ui_touch(Scene& scene, const TouchEvent& touch) {
  UiSystem& ui = scene.system<UiSystem>();
  const Vec2 pixel = touch.position;
  switch (touch.kind) {
    case TouchEvent::down: {
      Button* b = button_at(scene, pixel);
      ui.held = b;
      ui.held_inside = b != nullptr;
      return b != nullptr;
    }
    case TouchEvent::move: {
      Button* b = ui.held.get();
      if (!b) return false;
      const auto rect = live_rect(scene, *b);
      ui.held_inside = rect && rect->contains(pixel);
      return true;
    }
    case TouchEvent::up: {
      Button* b = ui.held.get();
      const bool had = b != nullptr;
      ui.held.reset();
      ui.held_inside = false;
      if (!b) return false;
      // Released over the same button, which is still live and topmost there: a click.
      if (button_at(scene, pixel) == b) b->click();
      return had;
    }
  }
  return false;
}

std::optional<Vec2> find_button_center(Scene& scene, std::string_view name) {
  std::optional<Vec2> found;
  if (name.find('/') != std::string_view::npos) {
    GameObject* g = scene.find(name);
    Button* b = g ? g->get_component<Button>() : nullptr;
    if (!b) return std::nullopt;
    if (auto r = live_rect(scene, *b)) return r->center();
    return std::nullopt;
  }
  walk_all_buttons(scene, [&](Button& b, const Rect& r) {
    if (!found && b.game_object().name() == name) found = r.center();
  });
  return found;
}

}  // namespace tr
