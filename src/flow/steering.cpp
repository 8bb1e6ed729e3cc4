/*
 * Casts the touch onto the ground and turns its movement into the runner's x and yaw. take_anchor
 * stores where finger and runner were at the press, and step measures the drag from there, so a
 * press must set the anchor before steps steer by it. While touched, both change nothing if the
 * position is unusable, the ray misses or the runner is not running.
 */
#include "flow/steering.h"

#include <limits>

#include "common/spinmode.h"
#include "common/tags.h"
#include "flow/GameManager.h"
#include "flow/NewControls.h"
#include "platform/physics/raycast.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "runner/player.h"

namespace tr {

namespace {

constexpr float kDragGain = 1.25f;
constexpr float kFollow = 0.333f;  // of the way to the target x in one step
constexpr float kRoadEdge = 2.5f;
constexpr float kYawPerSideStep = 200;  // degrees per unit of x in one step
// The neck's world yaw while steering: looking along the road.
constexpr float kNeckYaw = -180;

// A touch at the screen's edge (x or y 0) gives no usable position.
bool usable(const Vec2& pos) {
  return pos.x > 0 && pos.y > 0;
}

}  // namespace

Vec2 Steering::touch_position() const {
  NewControls* controls = manager_.controls();
  // The (0, 0) given without controls is rejected by usable, so callers need no separate check.
  return controls ? controls->Touch().Touchposition().read_value<Vec2>() : Vec2(0);
}

bool Steering::ground_hit(Vec3& point) const {
  const Vec2 pos = touch_position();
  Scene& scene = manager_.scene();
  GameObject* cam_object = scene.find_with_tag(tags::MainCamera);
  Camera* camera = cam_object ? cam_object->get_component<Camera>() : nullptr;
  if (!camera) return false;
  const auto hit = raycast(scene, camera->screen_point_to_ray(Vec3(pos, 0)),
                           std::numeric_limits<float>::infinity(), manager_.GroundMasklayers);
  if (!hit) return false;
  // Written only on a hit; after false the caller must not use the point.
  point = hit->point;
  return true;
}

void Steering::take_anchor() {
  const player& runner = *manager_.PL;
  if (!manager_.touch || !usable(touch_position())) return;
  Vec3 hit;
  if (!ground_hit(hit) || !runner.playing() || runner.mode() != Run) return;
  const Vec3 at = runner.transform().position();
  starttouch = Vec3(hit.x, at.y, at.z);
  plstarttouch = at;
}

void Steering::step() {
  player& runner = *manager_.PL;
  Transform& body = runner.transform();
  if (manager_.touch) {
    if (!usable(touch_position())) return;
    Vec3 hit;
    if (!ground_hit(hit) || !runner.playing() || runner.mode() != Run) return;
    // With the anchor at 0.5, the runner then at 1 and the finger now at 1.3, the target is 1 +
    // 0.8 * 1.25 = 2.
    const float target_x = plstarttouch.x + (hit.x - starttouch.x) * kDragGain;
    Vec3 p = body.position();
    p.x = approach(p.x, target_x, kFollow);
    p.x = clamp(p.x, -kRoadEdge, kRoadEdge);
    body.set_position(p);
    const Vec3 e = body.euler_angles();
    // The yaw follows the step actually made after the clamp: 0.05 sideways turns the body 10
    // degrees.
    body.set_euler_angles(Vec3(e.x, (p.x - preplpos.x) * kYawPerSideStep, e.z));
    if (runner.neck) runner.neck->set_rotation(Rotation::euler(0, kNeckYaw, 0));
    preplpos = body.position();
  } else if (runner.playing() && runner.mode() == Run) {
    // With the finger up the body faces straight ahead again and x stays as it is.
    const Vec3 e = body.euler_angles();
    body.set_euler_angles(Vec3(e.x, 0, e.z));
    if (runner.neck) runner.neck->set_rotation(Rotation::euler(0, kNeckYaw, 0));
  }
}

}  // namespace tr
