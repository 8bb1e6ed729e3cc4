// The touchscreen device: its primary touch, with a press (0 or 1) and a position in game-view
// pixels (origin bottom-left). Owned by the InputSystem, which applies the queued touch events
// to it in dispatch(); a finger or the left mouse button drives the same primary touch.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_value.h"
#include "platform/input/touch_event.h"

namespace tr {

// One control of a device, addressed by its path ("<Touchscreen>/primaryTouch/press").
struct InputControl {
  std::string path;
  std::string device;  // the device's layout name ("Touchscreen")
  InputValue value;
};

class Touchscreen {
 public:
  static constexpr std::string_view kName = "Touchscreen";

  Touchscreen();
  Touchscreen(const Touchscreen&) = delete;
  Touchscreen& operator=(const Touchscreen&) = delete;

  bool pressed() const { return press_.value.scalar > 0; }
  Vec2 position() const { return position_.value.vector; }

  const InputControl& primary_touch() const { return primary_; }
  const InputControl& press_control() const { return press_; }
  const InputControl& position_control() const { return position_; }
  std::array<const InputControl*, 3> controls() const { return {&primary_, &press_, &position_}; }

  // Applies one event and returns the controls whose value it changed (none for a move while
  // nothing touches, or a lift with no touch down). A down while already down is a move: one
  // primary touch at a time. A lift leaves the position where it was.
  std::vector<const InputControl*> apply(const TouchEvent& event);

 private:
  InputControl primary_, press_, position_;
};

}  // namespace tr
