// Raycasts against the scene's physics world: the first collider hit along a ray of any
// length, among the layers of a mask. Triggers are not hit.
#pragma once

#include <limits>
#include <optional>

#include "platform/core/math.h"
#include "platform/scene/layers.h"

namespace tr {

class Scene;
class Collider;

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
};

std::optional<RaycastHit> raycast(Scene& scene, const Ray& ray,
                                  float max_distance = std::numeric_limits<float>::infinity(),
                                  LayerMask mask = LayerMask::all());

}  // namespace tr
