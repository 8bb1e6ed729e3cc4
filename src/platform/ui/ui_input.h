// Touch input for the screen UI. The application loop passes each touch the input system
// applies here, in game-view pixels with the origin bottom-left as the layout uses; tools that
// click buttons by script ask find_button_center where to press.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/math.h"
#include "platform/input/touch_event.h"

namespace tr {

class Button;
class Scene;

// Lays the UI out and handles one touch event. A down picks the topmost live, interactable
// button under the point (the one drawn last); the up fires its click() once if it lands
// inside the same button. Returns true while the event belongs to a button (a down on one,
// and the moves and the up that follow it).
bool ui_touch(Scene& scene, const TouchEvent& touch);

// The topmost live button under `pixel` after a fresh layout, or null.
Button* button_at(Scene& scene, Vec2 pixel);

// The centre of the live button's rectangle, in the same pixels, for a button whose object is
// called `name` (or found at a path such as "hud/win/NextButton"). Empty if there is none.
std::optional<Vec2> find_button_center(Scene& scene, std::string_view name);

}  // namespace tr
