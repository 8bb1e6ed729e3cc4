/*
 * Turns changes of the bound controls into started, performed and canceled, in two halves. take or
 * take_initial stores the new value and leaves the old one with its control in taken_; react
 * consumes taken_ and does nothing without it. Between events press_state_ remembers how far a
 * press has got. Handlers run inside notify and may disable or destroy the action, so once it
 * returns false no member may be touched.
 */
#include "platform/input/input_action.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_system.h"

namespace tr {

InputAction::InputAction(InputActionMap& map, std::string name, std::string id,
                         InputActionType type)
    : map_(&map), name_(std::move(name)), id_(std::move(id)), type_(type) {}

InputAction::~InputAction() {
  // Unregisters from the input system, which enable gave a reference to this object.
  disable();
}

void InputAction::enable() {
  if (enabled_) return;
  InputSystem* system = map_->asset().system();
  if (!system) {
    log_error("input action \"" + name_ + "\": its input system is gone; not enabled");
    return;
  }
  enabled_ = true;
  // Comes after enabled_ is set, since rest picks Waiting or Disabled from it.
  rest();
  if (initial_state_check_) {
    // Seen from zero, so a control already held raises its notifications at the next dispatch.
    value_ = InputValue{value_.type};
    check_pending_ = true;
  }
  system->add_enabled(*this);
}

void InputAction::disable() {
  if (!enabled_) return;
  enabled_ = false;
  check_pending_ = false;
  taken_.reset();
  phase_ = InputActionPhase::Disabled;
  press_state_ = Press::idle;
  if (InputSystem* system = map_->asset().system()) system->remove_enabled(*this);
}

// The comparison is strict, so of equally actuated controls the first binding wins. With no active
// control the result is a zero value, of the first binding's type, or Button without bindings.
InputValue InputAction::strongest() const {
  const InputControl* best = nullptr;
  for (const BoundControl& b : bound_)
    if (b.active && (!best || b.control->value.magnitude() > best->value.magnitude()))
      best = b.control;
  if (best) return best->value;
  return InputValue{bound_.empty() ? ControlType::Button : bound_.front().control->value.type};
}

void InputAction::rest() {
  // A control held at this moment is not taken for a press: nobody saw it begin, so neither
  // its start nor its end is told.
  phase_ = enabled_ ? InputActionPhase::Waiting : InputActionPhase::Disabled;
  press_state_ = Press::idle;
  taken_.reset();
  value_ = strongest();
}

bool InputAction::take(const std::vector<const InputControl*>& changed) {
  const InputControl* hit = nullptr;
  for (const InputControl* c : changed) {
    for (const BoundControl& b : bound_)
      if (b.active && b.control == c) hit = c;
    if (hit) break;
  }
  if (!hit) return false;
  // Must run before value_ is replaced, as react compares against the old value.
  taken_ = Taken{value_, hit};
  value_ = type_ == InputActionType::PassThrough ? hit->value : strongest();
  return true;
}

bool InputAction::take_initial() {
  if (!check_pending_) return false;
  check_pending_ = false;
  const InputValue v = strongest();
  const InputControl* control = nullptr;
  for (const BoundControl& b : bound_)
    if (b.active && b.control->value == v) control = b.control;
  taken_ = Taken{value_, control};
  value_ = v;
  return true;
}

bool InputAction::notify(Notification& which, InputActionPhase phase, const InputControl* control) {
  phase_ = phase;
  // The weak copy sits on the stack and expires when the action is destroyed, so it can still be
  // asked after a handler has deleted the object. It is tested first, before enabled_ is read.
  const std::weak_ptr<const int> alive = life_;
  const CallbackContext context(*this, phase, value_, control);
  which.raise([&] { return !alive.expired() && enabled_; }, context);
  return !alive.expired() && enabled_;
}

void InputAction::react() {
  if (!taken_) return;
  const auto [before, control] = *taken_;
  taken_.reset();
  const InputValue v = value_;
  if (type_ == InputActionType::PassThrough) {
    if (v == before) return;
    if (notify(performed, InputActionPhase::Performed, control)) phase_ = InputActionPhase::Waiting;
    return;
  }
  if (press_ || type_ == InputActionType::Button) {
    react_press(control);
    return;
  }
  // A Value action: in progress while actuated.
  const bool actuated = v.magnitude() > 0;
  // For magnitudes 0, 0.5, 0.8, 0 this raises started and performed, then performed, then
  // canceled.
  if (press_state_ == Press::idle) {
    if (!actuated) return;
    press_state_ = Press::pressed;
    if (notify(started, InputActionPhase::Started, control))
      notify(performed, InputActionPhase::Performed, control);
  } else if (!actuated) {
    press_state_ = Press::idle;
    if (notify(canceled, InputActionPhase::Canceled, control)) phase_ = InputActionPhase::Waiting;
  } else if (v != before) {
    notify(performed, InputActionPhase::Performed, control);
  }
}

void InputAction::react_press(const InputControl* control) {
  // A plain Button behaves as a press that performs at the press and cancels at the release.
  const PressInteraction p = press_.value_or(PressInteraction{});
  const bool plain = !press_;
  const bool at_press = plain || p.behavior != PressInteraction::release_only;
  const bool at_release = !plain && p.behavior != PressInteraction::press_only;
  const float a = value_.magnitude();
  auto finish = [&] {
    // Set before the notification, since the action may be gone afterwards.
    press_state_ = Press::idle;
    if (notify(canceled, InputActionPhase::Canceled, control)) phase_ = InputActionPhase::Waiting;
  };
  switch (press_state_) {
    case Press::idle:
      if (a < p.press_point) return;
      press_state_ = Press::pressed;
      if (!notify(started, InputActionPhase::Started, control)) return;
      if (at_press) notify(performed, InputActionPhase::Performed, control);
      return;
    case Press::pressed:
      if (a > p.release_point) return;
      if (plain) {
        finish();
        return;
      }
      // A release to a value above zero does not cancel yet. With a press point of 0.5 and a
      // release point of 0.4, falling to 0.3 stops here; back at 0.7 it is pressed again without a
      // second started, and at 0 from here it is canceled.
      press_state_ = Press::released;
      if (at_release && !notify(performed, InputActionPhase::Performed, control)) return;
      if (a == 0) finish();
      return;
    case Press::released:
      if (a == 0) {
        finish();
      } else if (a >= p.press_point) {
        press_state_ = Press::pressed;
        if (at_press) notify(performed, InputActionPhase::Performed, control);
      }
      return;
  }
}

}  // namespace tr
