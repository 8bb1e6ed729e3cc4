// The loose hair piece that scissors and trimmers throw off when they cut: instantiated under
// the level root so it goes with the level, then scaled, turned and sent flying at random.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/fields.h"

namespace tr {

class Component;

// Spawns one piece of `piece` at `at` + (0, 1, 0) for `hazard`, under the level root of the
// game flow on `GM` (the scene root when there is none). Draws from the shared generator, in
// this order: scale, angle x, y, z, velocity x, y, z; always all seven, so that a broken
// template does not shift the rest of the level's sequence.
void spawn_hair_piece(Component& hazard, const Vec3& at, const TemplateRef& piece, GameObject* GM);

}  // namespace tr
