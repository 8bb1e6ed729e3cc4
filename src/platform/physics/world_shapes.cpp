// Building the world's objects: collider shapes at their objects' scale, plain colliders and
// triggers as objects of their own, and bodies with their parts, centre of mass and inertia.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_impl.h"

namespace tr {

using namespace physics;

namespace {

constexpr float kMinExtent = 1e-3f;  // shapes never shrink below this (zero sizes and scales)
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
      d.half = glm::max(f.dims * scale * 0.5f, Vec3(kMinExtent));
      break;
    case ShapeKind::sphere:
      d.radius = std::max(f.dims.x * std::max({scale.x, scale.y, scale.z}), kMinExtent);
      break;
    case ShapeKind::capsule: {
      d.axis = std::clamp(static_cast<int>(f.dims.z), 0, 2);
      const float across = std::max(scale[(d.axis + 1) % 3], scale[(d.axis + 2) % 3]);
      d.radius = std::max(f.dims.x * across, kMinExtent);
      d.cylinder = std::max(f.dims.y * scale[d.axis] - 2 * d.radius, 0.0f);
      break;
    }
  }
  return d;
}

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

int group_of_layer(int layer) {
  return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
}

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

bool make_pose(const Vec3& position, const glm::quat& rotation, btTransform& out) {
  const float len2 = glm::dot(rotation, rotation);
  if (!tr::is_finite(position) || !std::isfinite(len2) || len2 < 1e-12f) return false;
  if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
      !std::isfinite(rotation.w))
    return false;
  out.setOrigin(to_bt(position));
  out.setRotation(to_bt(rotation * (1.0f / std::sqrt(len2))));
  return true;
}

bool body_pose(const Mat4& m, const glm::quat& r, const Vec3& com, btTransform& out) {
  const float len2 = glm::dot(r, r);
  if (!std::isfinite(len2) || len2 < 1e-12f) return false;
  const glm::quat unit = r * (1.0f / std::sqrt(len2));
  return make_pose(Vec3(m[3]) + unit * com, unit, out);
}

bool is_finite(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  for (int i = 0; i < 3; ++i)
    if (!tr::is_finite(to_vec3(m[i]))) return false;
  return tr::is_finite(to_vec3(t.getOrigin()));
}

Mat4 placement_below(const Transform& below, const Transform& top) {
  Mat4 m(1);
  for (const Transform* t = &below; t && t != &top; t = t->parent())
    m = glm::translate(Mat4(1), t->local_position()) * glm::mat4_cast(t->local_rotation().quat()) *
        glm::scale(Mat4(1), t->local_scale()) * m;
  return m;
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!btCollisionDispatcher::needsCollision(a, b)) return false;
  // Two solids that neither move by simulation nor report anything.
  if (a->hasContactResponse() && b->hasContactResponse() && a->isStaticOrKinematicObject() &&
      b->isStaticOrKinematicObject())
    return false;
  return group_of(a) != group_of(b);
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
  object.activate(true);
}

void PhysicsWorld::Impl::place(ColliderEntry& e) {
  GameObject& g = e.collider->game_object();
  e.fields = read_fields(e);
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
    e.owner->shape_dirty = true;
    return;
  }
  Transform& t = g.transform();
  e.world = t.local_to_world();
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
  // Triggers are tested every step; a plain collider waits for something active to touch it.
  o.forceActivationState(e.trigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  world.addCollisionObject(&o, group_of_layer(e.layer),
                           static_cast<int>(settings.collision_mask(e.layer)));
  if (e.owner) e.owner->triggers.push_back(&e);
  if (!e.trigger()) wake_around(o);
}

void PhysicsWorld::Impl::unplace(ColliderEntry& e) {
  if (e.object) {
    if (!e.trigger()) wake_around(*e.object);
    world.removeCollisionObject(e.object.get());
    e.object.reset();
  }
  if (e.owner) {
    // Solids leave the body's shape at its rebuild; until then the compound keeps the shape.
    if (std::erase(e.owner->solids, &e) > 0) e.owner->shape_dirty = true;
    std::erase(e.owner->triggers, &e);
  }
  if (e.shape) retired.push_back(std::move(e.shape));
  e.owner = nullptr;
  e.child = -1;
  e.placed = false;
}

void PhysicsWorld::Impl::set_damping(BodyEntry& b, float dt) {
  const Rigidbody& rb = *b.rb;
  b.drag = rb.drag;
  b.angular_drag = rb.angular_drag;
  b.damping_step = dt;
  // Drag slows a body by 1 / (1 + drag * step) each step; Bullet scales by (1 - d) ^ seconds.
  auto per_second = [dt](float drag) {
    if (!(drag > 0) || !std::isfinite(drag)) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
  };
  b.body->setDamping(per_second(rb.drag), per_second(rb.angular_drag));
}

void PhysicsWorld::Impl::set_gravity(BodyEntry& b) {
  btRigidBody& body = *b.body;
  b.use_gravity = b.rb->use_gravity;
  if (b.use_gravity)
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(b.use_gravity ? world.getGravity() : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::rebuild(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  if (b.in_world) {
    world.removeRigidBody(b.body.get());
    b.in_world = false;
  }
  GameObject& g = rb.game_object();
  Transform& t = g.transform();
  const Mat4 m = t.local_to_world();
  const Vec3 origin(m[3]);
  const glm::quat rotation = t.rotation().quat();
  const glm::quat to_body = glm::inverse(rotation);
  b.scale = glm::abs(t.lossy_scale());

  // The parts in the body's frame (the object's position and rotation, unscaled).
  struct Part {
    ColliderEntry* e;
    Vec3 position;
    glm::quat rotation;
    float volume;
  };
  std::vector<Part> parts;
  float total = 0;
  for (ColliderEntry* e : b.solids) {
    GameObject& cg = e->collider->game_object();
    const bool own = &cg == &g;
    Transform& ct = cg.transform();
    e->scale = own ? b.scale : glm::abs(ct.lossy_scale());
    if (e->shape) retired.push_back(std::move(e->shape));
    e->shape = make_shape(e->kind, e->fields, e->scale);
    const Mat4 cm = own ? m : ct.local_to_world();
    e->relative = own ? Mat4(1) : placement_below(ct, t);
    const Vec3 center(cm * Vec4(e->fields.center, 1));
    const Part part{e, to_body * (center - origin),
                    own ? glm::quat(1, 0, 0, 0) : to_body * ct.rotation().quat(),
                    volume(e->kind, e->fields, e->scale)};
    total += part.volume;
    parts.push_back(part);
  }

  // Centre of mass: the parts' centres weighted by volume.
  Vec3 com(0);
  for (const Part& p : parts)
    com += p.position * (total > 0 ? p.volume / total : 1.0f / static_cast<float>(parts.size()));
  if (!tr::is_finite(com)) com = Vec3(0);

  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = &placeholder;
  btVector3 inertia(0, 0, 0);
  if (parts.empty()) {
    placeholder.calculateLocalInertia(1, inertia);
  } else if (parts.size() == 1 && &parts[0].e->collider->game_object() == &g) {
    shape = parts[0].e->shape.get();
    parts[0].e->child = -1;
    com = parts[0].position;
    shape->calculateLocalInertia(1, inertia);
  } else {
    compound = std::make_unique<btCompoundShape>(parts.size() > 8);
    for (size_t i = 0; i < parts.size(); ++i) {
      const Part& p = parts[i];
      btTransform local;
      if (!make_pose(p.position - com, p.rotation, local)) local.setIdentity();
      compound->addChildShape(local, p.e->shape.get());
      p.e->child = static_cast<int>(i);
      // Each part's own inertia turned into the body's frame, plus its offset from the centre.
      const float share = total > 0 ? p.volume / total : 1.0f / static_cast<float>(parts.size());
      btVector3 own;
      p.e->shape->calculateLocalInertia(share, own);
      const glm::mat3 r = glm::mat3_cast(p.rotation);
      const Vec3 d = p.position - com;
      for (int axis = 0; axis < 3; ++axis) {
        float turned = 0;
        for (int k = 0; k < 3; ++k)
          turned += r[k][axis] * r[k][axis] * own[k];
        const float offset = glm::dot(d, d) - d[axis] * d[axis];
        inertia[axis] += turned + share * offset;
      }
    }
    shape = compound.get();
  }
  b.com = com;
  b.unit_inertia = to_vec3(inertia);

  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    b.body->setLinearVelocity(to_bt(rb.velocity()));
    b.body->setAngularVelocity(to_bt(rb.angular_velocity()));
  } else {
    b.body->setCollisionShape(shape);
  }
  b.compound = std::move(compound);  // the old compound (if any) goes only now
  btRigidBody& body = *b.body;

  if (rb.mass > 0 && std::isfinite(rb.mass)) b.mass = rb.mass;
  const bool was_kinematic = b.kinematic;
  b.kinematic = rb.is_kinematic();
  body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                      btCollisionObject::CF_STATIC_OBJECT));
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setMassProps(b.mass, to_bt(b.unit_inertia * b.mass));
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    if (was_kinematic) {
      // Let go: it moves on with the velocity game code gave it.
      body.setLinearVelocity(to_bt(rb.velocity()));
      body.setAngularVelocity(to_bt(rb.angular_velocity()));
    }
  }
  body.updateInertiaTensor();

  btTransform pose = b.written;  // kept if the object's placement is not a valid pose
  body_pose(m, rotation, com, pose);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());

  b.layer = g.layer();
  const bool solid = !parts.empty();
  world.addRigidBody(&body, solid ? group_of_layer(b.layer) : 0,
                     solid ? static_cast<int>(settings.collision_mask(b.layer)) : 0);
  set_gravity(b);
  set_damping(b, step_dt);
  b.in_world = true;
  b.shape_dirty = false;
  b.world = m;
  b.moved = false;
  b.written = pose;
  write_order_dirty = true;
  wake_around(body);
}

}  // namespace tr
