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
  erase_one(ordered_, &canvas);
}

void UiSystem::add(Text& text) {
  if (std::find(texts_.begin(), texts_.end(), &text) == texts_.end()) texts_.push_back(&text);
}

void UiSystem::remove(Text& text) {
  erase_one(texts_, &text);
}

const std::vector<Canvas*>& UiSystem::layout(const Rect& view) {
  ordered_.clear();
  for (Canvas* c : canvases_)
    if (!inside_live_canvas(*c)) ordered_.push_back(c);
  std::stable_sort(ordered_.begin(), ordered_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  for (Canvas* c : ordered_)
    c->layout(view);
  return ordered_;
}

}  // namespace tr
