// Helpers for the animation tests: the angle between two rotations.
#pragma once

#include <cmath>

#include "platform/core/math.h"

namespace tr::test {

// Degrees between two orientations (0 when they are the same, whichever sign the quaternions).
// Measured with atan2 on the relative rotation, which stays exact near zero where acos does not.
inline float degrees_between(const Rotation& a, const Rotation& b) {
  const glm::quat r = glm::inverse(a.quat()) * b.quat();
  return 2.0f * std::atan2(glm::length(Vec3(r.x, r.y, r.z)), std::abs(r.w)) * 57.29578f;
}

}  // namespace tr::test
