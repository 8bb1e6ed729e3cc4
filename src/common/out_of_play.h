// When a course object or a character has left play, so that it removes itself: the main camera
// has passed it along the road by more than a margin, it has risen above the camera, or it has
// fallen below a height. Each component keeps its own thresholds and the moment it checks
// (each step or each frame); this is the one test they share.
#pragma once

#include <limits>

#include "platform/core/math.h"

namespace tr {

class Scene;

struct OutOfPlay {
  float behind = 0;  // out once the camera's z is more than this past the object's
  float fallen_below = -std::numeric_limits<float>::infinity();  // out below this y
  bool above_camera = false;  // out once higher than the camera (flung over it)
};

// True when `position` is out of play by `rule`. Without a main camera only the fall counts.
bool out_of_play(const Scene& scene, const Vec3& position, const OutOfPlay& rule);

}  // namespace tr
