// Interim raycast over the scene's box and sphere colliders, used until the physics world
// answers rays itself.
#include "platform/physics/raycast.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/scene/scene.h"

namespace tr {

namespace {

bool ray_box(const Ray& ray, const BoxCollider& box, float max_distance, RaycastHit& hit) {
  const Transform& t = box.transform();
  const Mat4 to_local = t.world_to_local();
  const Vec3 o = Vec3(to_local * Vec4(ray.origin, 1)) - box.center;
  const Vec3 d = Vec3(to_local * Vec4(ray.direction, 0));
  const Vec3 half = box.size * 0.5f;
  float t0 = -INFINITY, t1 = INFINITY;
  int axis = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    float a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    if (a > t0) t0 = a, axis = i;
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  if (t0 < 0) return false;  // starting inside counts as no hit from outside
  const Vec3 local_point = o + d * t0 + box.center;
  const Vec3 world_point = t.transform_point(local_point);
  const float dist = distance(ray.origin, world_point);
  if (dist > max_distance) return false;
  Vec3 n(0);
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  hit = {world_point, normalized_or_zero(t.rotation() * n), dist, nullptr};
  return true;
}

bool ray_sphere(const Ray& ray, const SphereCollider& s, float max_distance, RaycastHit& hit) {
  const Transform& t = s.transform();
  const Vec3 scale = t.lossy_scale();
  const float r = s.radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  const Vec3 c = t.transform_point(s.center);
  const Vec3 oc = ray.origin - c;
  const float b = glm::dot(oc, ray.direction);
  const float disc = b * b - (glm::dot(oc, oc) - r * r);
  if (disc < 0) return false;
  const float dist = -b - std::sqrt(disc);
  if (dist < 0 || dist > max_distance) return false;
  const Vec3 p = ray.origin + ray.direction * dist;
  hit = {p, normalized_or_zero(p - c), dist, nullptr};
  return true;
}

}  // namespace

std::optional<RaycastHit> raycast(Scene& scene, const Ray& ray, float max_distance, LayerMask mask) {
  std::optional<RaycastHit> best;
  for (Collider* c : scene.find_components<Collider>()) {
    if (!c->is_active_and_enabled() || c->is_trigger || !mask.contains(c->game_object().layer()))
      continue;
    RaycastHit hit;
    bool got = false;
    if (auto* box = dynamic_cast<BoxCollider*>(c)) got = ray_box(ray, *box, max_distance, hit);
    else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) got = ray_sphere(ray, *sphere, max_distance, hit);
    if (got && (!best || hit.distance < best->distance)) {
      hit.collider = c;
      best = hit;
    }
  }
  return best;
}

}  // namespace tr
