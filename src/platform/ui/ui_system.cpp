/*
 * Holds plain pointers to canvases and labels it does not own, so each must be removed before it
 * is destroyed. Adding one twice or removing an absent one changes nothing. Each layout rebuilds
 * the drawing order from the canvases in arrival order.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace tr {

namespace {
template <class T>
void erase_one(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

bool inside_live_canvas(const Canvas& canvas) {
  for (Transform* t = canvas.transform().parent(); t; t = t->parent())
    if (Canvas* c = t->game_object().get_component<Canvas>(); c && c->is_active_and_enabled())
      return true;
  return false;
}
}  // namespace

void UiSystem::add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void UiSystem::remove(Canvas& canvas) {
  erase_one(canvases_, &canvas);
  // The last drawing order outlives the layout call, so the pointer must leave it too.
  erase_one(ordered_, &canvas);
}

void UiSystem::add(Text& text) {
  if (std::find(texts_.begin(), texts_.end(), &text) == texts_.end()) texts_.push_back(&text);
}

void UiSystem::remove(Text& text) {
  erase_one(texts_, &text);
}

const std::vector<Canvas*>& UiSystem::layout(const Rect& view) {
  // A stable insertion by sort_order: there are a handful of canvases, and this allocates
  // nothing once the list has grown.
  ordered_.clear();
  for (Canvas* c : canvases_) {
    if (inside_live_canvas(*c)) continue;
    auto at = ordered_.end();
    // Strictly greater, so equals keep their arrival order: 0, 5, 0 becomes first 0, second 0, 5.
    while (at != ordered_.begin() && (*(at - 1))->sort_order > c->sort_order)
      --at;
    ordered_.insert(at, c);
  }
  for (Canvas* c : ordered_)
    c->layout(view);
  return ordered_;
}

}  // namespace tr
