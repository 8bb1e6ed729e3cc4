#include "platform/physics/raycast.h"

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_impl.h"
#include "platform/scene/scene_context.h"

namespace tr {

using namespace physics;

namespace {

// "Unlimited" rays are this long: far beyond any course, short enough for float precision.
constexpr float kUnlimitedRay = 10000.0f;

// The nearest hit on a collider (not a trigger) whose object's layer is in the mask. A body's
// parts are told apart, so each is tested by its own object's layer.
class NearestHit final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  NearestHit(const PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to,
             LayerMask mask)
      : ClosestRayResultCallback(from, to), world_(world), mask_(mask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object->hasContactResponse()) return false;
    if (object->getUserIndex() == kBodyObject) {
      // Its parts are told apart below; a body with none on the mask's layers is no hit at all.
      const auto* b = static_cast<const BodyEntry*>(object->getUserPointer());
      for (const ColliderEntry* part : b->solids)
        if (mask_.contains(part->collider->game_object().layer())) return true;
      return false;
    }
    return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask_.bits) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normal_in_world) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderEntry* e = world_.collider_at(result.m_collisionObject, child);
    if (!e || e->trigger() || !mask_.contains(e->collider->game_object().layer()))
      return m_closestHitFraction;  // not a hit: keep looking as far as before
    collider = e->collider;
    return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
  }

  Collider* collider = nullptr;

 private:
  const PhysicsWorld::Impl& world_;
  LayerMask mask_;
};

}  // namespace

// Only the boxes a ray with this mask can hit: the bot's and the steering's rays look for the
// ground, which never moves, while a knocked crowd tumbles on layers they do not look at.
void PhysicsWorld::Impl::refresh_boxes(LayerMask mask) {
  const std::uint32_t wanted = stale_layers & mask.bits;
  if (!wanted) return;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* object = objects[i];
    if (!object->isActive() || !object->hasContactResponse()) continue;
    std::uint32_t layers = 0;
    if (object->getUserIndex() == kBodyObject) {
      for (const ColliderEntry* part :
           static_cast<const BodyEntry*>(object->getUserPointer())->solids)
        layers |= static_cast<std::uint32_t>(group_of_layer(part->collider->game_object().layer()));
    } else if (const btBroadphaseProxy* proxy = object->getBroadphaseHandle()) {
      layers = static_cast<std::uint32_t>(proxy->m_collisionFilterGroup);
    }
    if (layers & wanted) world.updateSingleAabb(object);
  }
  stale_layers &= ~wanted;
}

std::optional<RaycastHit> raycast(Scene& scene, const Ray& ray, float max_distance,
                                  LayerMask mask) {
  PhysicsWorld* world = scene.find_system<PhysicsWorld>();
  if (!world) return std::nullopt;
  return world->raycast(ray, max_distance, mask);
}

std::optional<RaycastHit> PhysicsWorld::Impl::raycast(const Ray& ray, float max_distance,
                                                      LayerMask mask) {
  const Vec3 direction = normalized_or_zero(ray.direction);
  if (direction == Vec3(0) || !tr::is_finite(ray.origin) || !(max_distance > 0)) return {};
  const float length = std::isinf(max_distance) ? kUnlimitedRay : max_distance;

  // The query sees what game code has placed since the last step.
  const float dt = scene.context().time().fixed_delta_time;
  sync(dt > 0 && std::isfinite(dt) ? dt : step_dt);
  refresh_boxes(mask);
  const Vec3 to = ray.origin + direction * length;
  NearestHit hit(*this, to_bt(ray.origin), to_bt(to), mask);
  world.rayTest(to_bt(ray.origin), to_bt(to), hit);
  if (!hit.hasHit() || !hit.collider) return {};
  RaycastHit out;
  out.distance = hit.m_closestHitFraction * length;
  out.point = ray.origin + direction * out.distance;
  out.normal = normalized_or_zero(to_vec3(hit.m_hitNormalWorld));
  out.collider = hit.collider;
  return out;
}

}  // namespace tr
