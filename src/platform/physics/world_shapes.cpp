// Colliders in the world: shapes at their objects' scale, plain colliders and triggers as objects
// of their own, parts handed to their bodies; layers, the broadphase's pair test and waking
// bodies that lose their support.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_impl.h"

namespace tr {

using namespace physics;

namespace {

// Shapes stay within these sizes whatever the fields and scales say (zero, or absurdly large).
constexpr float kMinExtent = 1e-3f;
constexpr float kMaxExtent = 1e5f;
constexpr float kBoxMargin = 0.04f;  // Bullet's usual margin, kept inside the box's faces

float finite_or_zero(float v) {
  return std::isfinite(v) ? v : 0.0f;
}
Vec3 finite_or_zero(const Vec3& v) {
  return Vec3(finite_or_zero(v.x), finite_or_zero(v.y), finite_or_zero(v.z));
}

struct Dims {
  Vec3 half{0};  // box half extents
  float radius = 0;
  float cylinder = 0;  // capsule: the length between its two sphere centres
  int axis = 1;
};

Dims scaled_dims(ShapeKind kind, const ShapeFields& f, const Vec3& scale) {
  Dims d;
  switch (kind) {
    case ShapeKind::box:
      d.half = glm::clamp(f.dims * scale * 0.5f, Vec3(kMinExtent), Vec3(kMaxExtent));
      break;
    case ShapeKind::sphere:
      d.radius =
          std::clamp(f.dims.x * std::max({scale.x, scale.y, scale.z}), kMinExtent, kMaxExtent);
      break;
    case ShapeKind::capsule: {
      d.axis = std::clamp(static_cast<int>(f.dims.z), 0, 2);
      const float across = std::max(scale[(d.axis + 1) % 3], scale[(d.axis + 2) % 3]);
      d.radius = std::clamp(f.dims.x * across, kMinExtent, kMaxExtent);
      d.cylinder = std::clamp(f.dims.y * scale[d.axis] - 2 * d.radius, 0.0f, kMaxExtent);
      break;
    }
  }
  return d;
}

}  // namespace

namespace physics {

std::unique_ptr<btCollisionShape> make_shape(ShapeKind kind, const ShapeFields& f,
                                             const Vec3& scale) {
  const Dims d = scaled_dims(kind, f, scale);
  switch (kind) {
    case ShapeKind::box: {
      auto box = std::make_unique<btBoxShape>(to_bt(d.half));
      // A thin box keeps a margin it can hold.
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({d.half.x, d.half.y, d.half.z})));
      return box;
    }
    case ShapeKind::sphere:
      return std::make_unique<btSphereShape>(d.radius);
    case ShapeKind::capsule:
      if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, d.cylinder);
      if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, d.cylinder);
      return std::make_unique<btCapsuleShape>(d.radius, d.cylinder);
  }
  return nullptr;
}

void resize_shape(ShapeKind kind, const ShapeFields& f, const Vec3& scale,
                  btCollisionShape& shape) {
  // A fresh shape copied over the old one: exactly the numbers a new shape would have.
  const std::unique_ptr<btCollisionShape> fresh = make_shape(kind, f, scale);
  switch (kind) {
    case ShapeKind::box:
      static_cast<btBoxShape&>(shape) = static_cast<const btBoxShape&>(*fresh);
      break;
    case ShapeKind::sphere:
      static_cast<btSphereShape&>(shape) = static_cast<const btSphereShape&>(*fresh);
      break;
    case ShapeKind::capsule:
      // The axis comes from the fields, so both are of the same capsule class.
      static_cast<btCapsuleShape&>(shape) = static_cast<const btCapsuleShape&>(*fresh);
      break;
  }
}

float volume(ShapeKind kind, const ShapeFields& f, const Vec3& scale) {
  const Dims d = scaled_dims(kind, f, scale);
  const float ball = 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
  switch (kind) {
    case ShapeKind::box:
      return 8 * d.half.x * d.half.y * d.half.z;
    case ShapeKind::sphere:
      return ball;
    case ShapeKind::capsule:
      return ball + kPi * d.radius * d.radius * d.cylinder;
  }
  return 0;
}

float thickness(ShapeKind kind, const ShapeFields& f, const Vec3& scale) {
  const Dims d = scaled_dims(kind, f, scale);
  return kind == ShapeKind::box ? 2 * std::min({d.half.x, d.half.y, d.half.z}) : 2 * d.radius;
}

int group_of_layer(int layer) {
  return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
}

}  // namespace physics

namespace {

struct Waker final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    btRigidBody* body = btRigidBody::upcast(object);
    if (body && !body->isStaticOrKinematicObject() && !body->isActive()) body->activate(true);
    return true;
  }
};

const void* group_of(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyObject) return o->getUserPointer();
  const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
  if (!e) return o;
  if (e->owner) return e->owner;
  return &e->collider->game_object();
}

}  // namespace

namespace physics {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  // Two solids that neither move by simulation nor report anything.
  if (a->hasContactResponse() && b->hasContactResponse() && a->isStaticOrKinematicObject() &&
      b->isStaticOrKinematicObject())
    return false;
  return group_of(a) != group_of(b);
}

Dispatcher::Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&Dispatcher::near_callback);
  box_under_round_.m_swapped = true;
  for (int round : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
    registerCollisionCreateFunc(round, BOX_SHAPE_PROXYTYPE, &round_on_box_);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, round, &box_under_round_);
  }
}

void Dispatcher::near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->hasContactResponse() || !b->hasContactResponse()) {
    static_cast<Dispatcher&>(dispatcher).trigger_pairs.push_back(&pair);
    return;
  }
  defaultNearCallback(pair, dispatcher, info);
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // Triggers (no contact response) rest but never sleep to a pair: a body that comes to rest
  // inside one still meets it.
  auto awake = [](const btCollisionObject* o) { return o->isActive() || !o->hasContactResponse(); };
  if (!awake(a) && !awake(b)) return false;
  return a->checkCollideWith(b) && b->checkCollideWith(a);
}

}  // namespace physics

ShapeFields PhysicsWorld::Impl::read_fields(const ColliderEntry& e) const {
  ShapeFields f;
  const Collider& c = *e.collider;
  f.center = finite_or_zero(c.center);
  f.trigger = c.is_trigger;
  switch (e.kind) {
    case ShapeKind::box:
      f.dims = glm::abs(finite_or_zero(static_cast<const BoxCollider&>(c).size));
      break;
    case ShapeKind::sphere:
      f.dims.x = std::abs(finite_or_zero(static_cast<const SphereCollider&>(c).radius));
      break;
    case ShapeKind::capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      f.dims = Vec3(std::abs(finite_or_zero(cap.radius)), std::abs(finite_or_zero(cap.height)),
                    static_cast<float>(std::clamp(cap.direction, 0, 2)));
      break;
    }
  }
  return f;
}

RawFields PhysicsWorld::Impl::raw_fields(const ColliderEntry& e) const {
  const Collider& c = *e.collider;
  // memcpy rather than std::bit_cast: the web build's C++ library predates it.
  auto bits = [](float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
  };
  RawFields r{bits(c.center.x), bits(c.center.y), bits(c.center.z), c.is_trigger ? 1u : 0u};
  switch (e.kind) {
    case ShapeKind::box: {
      const Vec3& size = static_cast<const BoxCollider&>(c).size;
      r[4] = bits(size.x), r[5] = bits(size.y), r[6] = bits(size.z);
      break;
    }
    case ShapeKind::sphere:
      r[4] = bits(static_cast<const SphereCollider&>(c).radius);
      break;
    case ShapeKind::capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      r[4] = bits(cap.radius), r[5] = bits(cap.height);
      r[6] = static_cast<std::uint32_t>(cap.direction);
      break;
    }
  }
  return r;
}

BodyEntry* PhysicsWorld::Impl::find_owner(GameObject& object) const {
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    const auto it = body_on.find(&t->game_object());
    if (it != body_on.end()) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::Impl::wake_around(const btCollisionObject& object) {
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  const btVector3 margin(0.05f, 0.05f, 0.05f);
  Waker waker;
  broadphase.aabbTest(lo - margin, hi + margin, waker);
}

void PhysicsWorld::Impl::set_layer(btCollisionObject& object, int layer, bool collides) {
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  proxy->m_collisionFilterGroup = collides ? group_of_layer(layer) : 0;
  proxy->m_collisionFilterMask = collides ? static_cast<int>(settings.collision_mask(layer)) : 0;
  // A new proxy drops the pairs the new layer forbids and finds the ones it allows.
  world.refreshBroadphaseProxy(&object);
  if (object.hasContactResponse()) object.activate(true);  // a trigger needs no waking
}

void PhysicsWorld::Impl::place(ColliderEntry& e) {
  GameObject& g = e.collider->game_object();
  e.fields = read_fields(e);
  e.raw = raw_fields(e);
  e.owner = find_owner(g);
  e.layer = g.layer();
  e.placed = true;
  if (e.owner && !e.trigger()) {
    // A part of its body's shape, built with the body.
    auto& solids = e.owner->solids;
    solids.insert(std::upper_bound(solids.begin(), solids.end(), &e,
                                   [](const ColliderEntry* x, const ColliderEntry* y) {
                                     return x->serial < y->serial;
                                   }),
                  &e);
    mark_dirty(*e.owner);
    return;
  }
  Transform& t = g.transform();
  e.world = t.local_to_world();
  e.seen = t.version();
  e.scale = glm::abs(t.lossy_scale());
  e.shape = make_shape(e.kind, e.fields, e.scale);
  e.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *e.object;
  o.setCollisionShape(e.shape.get());
  o.setUserPointer(&e);
  o.setUserIndex(kColliderObject);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (e.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  btTransform pose = btTransform::getIdentity();
  make_pose(Vec3(e.world * Vec4(e.fields.center, 1)), t.rotation().quat(), pose);
  o.setWorldTransform(pose);
  // At rest: Bullet updates the boxes of active objects only, and sync moves this one itself. A
  // plain collider waits for something active to touch it; a trigger meets everything anyway.
  o.forceActivationState(ISLAND_SLEEPING);
  world.addCollisionObject(&o, group_of_layer(e.layer),
                           static_cast<int>(settings.collision_mask(e.layer)));
  if (e.owner) e.owner->triggers.push_back(&e);
  if (!e.trigger()) wake_around(o);
}

void PhysicsWorld::Impl::resize(ColliderEntry& e, const Vec3& scale) {
  e.scale = scale;
  resize_shape(e.kind, e.fields, scale, *e.shape);
}

void PhysicsWorld::Impl::unplace(ColliderEntry& e) {
  if (e.object) {
    if (!e.trigger()) wake_around(*e.object);
    leave(std::move(e.object));
  }
  if (e.owner) {
    // Solids leave the body's shape at its rebuild; until then the compound keeps the shape.
    if (std::erase(e.owner->solids, &e) > 0) mark_dirty(*e.owner);
    std::erase(e.owner->triggers, &e);
  }
  if (e.shape) retired.push_back(std::move(e.shape));
  e.owner = nullptr;
  e.child = -1;
  e.placed = false;
}

}  // namespace tr
