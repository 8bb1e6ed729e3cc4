// UiSystem: the scene's UI bookkeeping. Canvases and labels enter it when they become live and
// leave when they stop; it keeps the canvases in drawing order and remembers the button that
// the pointer holds down. Made on demand by the first canvas or label of a scene.
#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_rect.h"

namespace tr {

class Button;
class Canvas;
class Text;

class UiSystem : public SceneSystem {
 public:
  explicit UiSystem(Scene&) {}

  void add(Canvas& canvas);
  void remove(Canvas& canvas);
  void add(Text& text);
  void remove(Text& text);

  // Lays out every outermost live canvas in `view` and returns them in drawing order
  // (sort_order, then the order they came live).
  const std::vector<Canvas*>& layout(const Rect& view);
  // Every live label, screen or world-space.
  const std::vector<Text*>& texts() const { return texts_; }

  // The button pressed by the pointer and not yet released, and whether the pointer is over it.
  Ref<Button> held;
  bool held_inside = false;

 private:
  std::vector<Canvas*> canvases_;  // in the order they came live
  std::vector<Canvas*> ordered_;
  std::vector<Text*> texts_;
};

}  // namespace tr
