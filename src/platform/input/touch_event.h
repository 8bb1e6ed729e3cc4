// TouchEvent: what a finger (or the left mouse button standing in for one) does to the primary
// touch, in game-view pixels with the origin bottom-left. The one form a touch takes from the
// back-ends, scripts and the bot, through the InputSystem, to the UI and the recorder.
#pragma once

#include "platform/core/math.h"

namespace tr {

struct TouchEvent {
  enum Kind { down, move, up };
  Kind kind = down;
  // Where the finger is. A touch is lifted where it last was: the input system gives an up
  // that position when it passes the event on.
  Vec2 position{0};
  friend bool operator==(const TouchEvent&, const TouchEvent&) = default;
};

}  // namespace tr
