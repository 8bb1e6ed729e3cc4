// Drawing between fixed steps. The simulation moves things only in its fixed steps (50 a
// second) while a display shows 60, 90 or 120 frames, so each frame draws what the last step
// moved part of the way from its pose before that step to its pose after it, by the share of
// the next step the clock has gathered: the motion on screen is as even as the frame times.
// Only the parts a step changed are blended. What was placed anew is drawn as it is, and so is a
// step's jump too long to be motion. A part set between steps is drawn as it was set: a local one
// under its parent as drawn, a world position or rotation where it was put. Read by the DrawList
// when the renderer prepares a frame; nothing here writes to the scene.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace tr {

class Scene;
class Transform;

struct StepBlend {
  std::uint64_t step = 0;  // the scene's last fixed step
  float fraction = 1;      // 0: as before that step, 1: as after it (no blending)

  // The scene's last step and its clock's fraction of the next.
  static StepBlend of(Scene& scene);
};

// The world matrix and the world rotation `t` is drawn with.
Mat4 drawn_world(const Transform& t, const StepBlend& blend);
Rotation drawn_rotation(const Transform& t, const StepBlend& blend);

}  // namespace tr
