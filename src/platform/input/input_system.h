// InputSystem: owns the input devices (the touchscreen) and knows the enabled input actions.
// The back-ends (a finger, or the left mouse button), scripts and the bot all feed it through
// touch(), which only queues; dispatch(), called by the application loop before each fixed
// step, applies the queued events in order, tells touch_events' listeners (the UI, a recorder)
// and raises the actions' notifications. One per Engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/notifier.h"
#include "platform/input/touch_event.h"
#include "platform/input/touchscreen.h"

namespace tr {

class InputAction;
class InputActionAsset;

class InputSystem {
 public:
  InputSystem() = default;
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The one way in for a touch. Positions are game-view pixels, origin bottom-left.
  void touch(const TouchEvent& event) { queue_.push_back(event); }
  void touch_down(Vec2 position) { touch({TouchEvent::down, position}); }
  void touch_move(Vec2 position) { touch({TouchEvent::move, position}); }
  void touch_up() { touch({TouchEvent::up, Vec2(0)}); }
  // A touch held while the window or page goes away: moved off the view, then lifted, so that
  // it clicks no button under the finger. Nothing happens if no touch is down.
  void let_go() {
    touch_move(Vec2(-1));
    touch_up();
  }
  size_t queued() const { return queue_.size(); }

  // Applies the events queued so far, one at a time, raising notifications as each changes
  // the controls (a down and an up in the same frame still give a start and a cancel).
  // Events queued by handlers meanwhile wait for the next dispatch; a nested call does nothing.
  void dispatch();

  const Touchscreen& touchscreen() const { return touchscreen_; }
  // Each touch event as dispatch applies it (those that changed the touch), before the actions
  // hear of it; an up carries the position it was lifted at. The UI and a recorder listen here.
  Notifier<const TouchEvent&> touch_events;

  // A control by path, without regard to case; nullptr if no device has it.
  const InputControl* find_control(std::string_view path) const;
  std::vector<std::string> control_paths() const;

 private:
  friend class InputAction;
  friend class InputActionAsset;
  void add_enabled(InputAction& action);
  void remove_enabled(InputAction& action);
  void feed(const std::vector<const InputControl*>& changed);

  Touchscreen touchscreen_;
  std::vector<TouchEvent> queue_;
  std::vector<InputAction*> enabled_;
  std::vector<InputActionAsset*> assets_;
  bool dispatching_ = false;
};

}  // namespace tr
