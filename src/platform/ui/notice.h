// A notice band across the bottom of the screen, over every other UI: for what the player must
// know and cannot act on in the game (progress that is not being saved). Made by the
// executable after the first scene loads; the caller keeps it across scene loads.
#pragma once

#include <string>

namespace tr {

class GameObject;
class Scene;

// Returns the notice's root object, a screen canvas of its own.
GameObject& show_notice(Scene& scene, const std::string& text);

}  // namespace tr
