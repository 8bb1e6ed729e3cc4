/*
 * Holds the primary touch as three controls, the whole touch, its press and its position, and
 * applies events to them. apply() returns pointers to its own members for the controls that
 * changed; an empty result makes InputSystem::dispatch() skip the event.
 */
#include "platform/input/touchscreen.h"

namespace tr {

Touchscreen::Touchscreen()
    : primary_{"<Touchscreen>/primaryTouch", std::string(kName), {ControlType::Touch}},
      press_{"<Touchscreen>/primaryTouch/press", std::string(kName), {ControlType::Button}},
      position_{"<Touchscreen>/primaryTouch/position", std::string(kName), {ControlType::Vector2}} {
}

std::vector<const InputControl*> Touchscreen::apply(const TouchEvent& event) {
  std::vector<const InputControl*> changed;
  const bool was_down = pressed();
  switch (event.kind) {
    case TouchEvent::down:
    case TouchEvent::move:
      // A move with nothing down has no touch to move (a hovering mouse, say).
      if (event.kind == TouchEvent::move && !was_down) break;
      // A second down without an up between them acts as a move: the press is not reported again.
      if (!was_down) {
        press_.value.scalar = 1;
        changed.push_back(&press_);
      }
      if (position_.value.vector != event.position) {
        position_.value.vector = event.position;
        changed.push_back(&position_);
      }
      break;
    case TouchEvent::up:
      // The position is left alone, so it still tells where the touch was lifted.
      if (was_down) {
        press_.value.scalar = 0;
        changed.push_back(&press_);
      }
      break;
  }
  // The whole touch mirrors the other two, so it is updated after them and listed first whenever
  // either changed.
  if (!changed.empty()) {
    primary_.value.scalar = press_.value.scalar;
    primary_.value.vector = position_.value.vector;
    changed.insert(changed.begin(), &primary_);
  }
  return changed;
}

}  // namespace tr
