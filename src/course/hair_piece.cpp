/*
 * Creates a cut-off hair piece, then gives it a random size, angle and velocity. Creation comes
 * first, but its result is checked only after the random draws.
 */
#include "course/hair_piece.h"

#include "common/game_flow.h"
#include "platform/app/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace tr {

void spawn_hair_piece(Component& hazard, const Vec3& at, const TemplateRef& piece, GameObject* GM) {
  Scene& scene = hazard.scene();
  // Each lookup tolerates a missing link, ending in a null parent.
  GameFlow* flow = GM ? GM->get_component<GameFlow>() : nullptr;
  Transform* level = flow ? flow->level_root() : nullptr;
  GameObject* made = piece ? scene.instantiate(piece, level) : nullptr;

  // Separate statements: the draws must happen in this order.
  Random& random = hazard.engine().random();
  const float s = random.range(0.5f, 1.0f);
  const float ax = random.range(0.0f, 360.0f);
  const float ay = random.range(0.0f, 360.0f);
  const float az = random.range(0.0f, 360.0f);
  const float vx = random.range(-2.0f, 2.0f);
  // The ranges for y and z are wholly positive, so pieces fly up and forward, while x may go to
  // either side.
  const float vy = random.range(4.0f, 8.0f);
  const float vz = random.range(2.0f, 5.0f);
  if (!made) return;

  Transform& t = made->transform();
  t.set_position(at + Vec3(0, 1, 0));
  // Multiplies the template's own scale: 2 with s = 0.5 becomes 1.
  t.set_local_scale(t.local_scale() * s);
  t.set_rotation(Rotation::euler(ax, ay, az));
  if (auto* body = made->get_component<Rigidbody>()) body->set_velocity(Vec3(vx, vy, vz));
}

}  // namespace tr
