// Bodies in the world: a Rigidbody's parts gathered into one shape (or a compound of them), its
// centre of mass and inertia, kinematic or dynamic, gravity and drag.
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_impl.h"

namespace tr {

using namespace physics;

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

void PhysicsWorld::Impl::set_sleeping_thresholds(BodyEntry& b) {
  const PhysicsSettings::SleepSpeeds& s = settings.sleep_speeds(b.layer);
  b.body->setSleepingThresholds(s.velocity, s.angular_velocity);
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
  float thinnest = 0;
  for (ColliderEntry* e : b.solids) {
    GameObject& cg = e->collider->game_object();
    const bool own = &cg == &g;
    Transform& ct = cg.transform();
    e->scale = own ? b.scale : glm::abs(ct.lossy_scale());
    if (e->shape) retired.push_back(std::move(e->shape));
    e->shape = make_shape(e->kind, e->fields, e->scale);
    const Mat4 cm = own ? m : ct.local_to_world();
    e->relative = own ? Mat4(1) : placement_below(ct, t);
    e->seen = ct.version();
    const Vec3 center(cm * Vec4(e->fields.center, 1));
    const Part part{e, to_body * (center - origin),
                    own ? glm::quat(1, 0, 0, 0) : to_body * ct.rotation().quat(),
                    volume(e->kind, e->fields, e->scale)};
    total += part.volume;
    parts.push_back(part);
    const float across = thickness(e->kind, e->fields, e->scale);
    thinnest = parts.size() == 1 ? across : std::min(thinnest, across);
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
  b.resting = false;  // the sync after the rebuild lets it rest again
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
  // A simulated body that moves more than twice its thinnest part in a step (and more than the
  // settings' sweep_above) has its motion swept, so a limb thrown hard does not pass through a
  // thin collider (and get caught under it).
  const bool swept = !b.kinematic && thinnest > 0;
  body.setCcdMotionThreshold(swept ? std::max(2 * thinnest, settings.sweep_above) : 0);
  body.setCcdSweptSphereRadius(swept ? 0.4f * thinnest : 0);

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
  set_sleeping_thresholds(b);
  b.in_world = true;
  b.shape_dirty = false;
  b.world = m;
  b.seen = t.version();
  b.written = pose;
  b.moved_for = dispatcher.step;
  order_dirty = true;
  joints_dirty = true;
  wake_around(body);
}

void PhysicsWorld::Impl::mark_dirty(BodyEntry& b) {
  if (b.shape_dirty) return;
  b.shape_dirty = true;
  dirty.push_back(&b);
}

}  // namespace tr
