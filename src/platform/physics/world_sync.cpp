// The world's side of a step: what game code changed goes into Bullet before the step (switches,
// layers, placements, pushes), and the dynamic bodies' simulated poses come back after it.
// Dynamic bodies are written parents first: writing a parent's pose moves its children.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_impl.h"

namespace tr {

using namespace physics;

void PhysicsWorld::Impl::sync(float dt) {
  step_dt = dt;
  flush_leaving();
  if (order_dirty) build_order();
  sync_bodies(dt);
  sync_colliders();
  flush_leaving();  // colliders that changed shape left just now
  const bool changed = !dirty.empty() || joints_dirty;
  if (!dirty.empty()) {
    const std::vector<BodyEntry*> list = std::move(dirty);
    dirty.clear();
    // The bodies to rebuild leave together (a crowd knocked down at once), then come back.
    std::vector<btCollisionObject*> out;
    for (BodyEntry* b : list)
      if (b->in_world) {
        out.push_back(b->body.get());
        b->in_world = false;
      }
    remove_now(out);
    for (BodyEntry* b : list)
      rebuild(*b);
  }
  if (joints_dirty) {
    sync_joints();
    joints_dirty = false;
  }
  if (changed) settle_kinematic();
  if (order_dirty) build_order();
  retired.clear();
}

void PhysicsWorld::Impl::settle_kinematic() {
  for (auto& entry : bodies) {
    BodyEntry& b = *entry;
    if (!b.in_world || !b.kinematic) continue;
    // Without solid parts it meets nothing, and a joint to another kinematic body (or to the
    // world) is never solved: it rests, left out of Bullet's box updates and of the placement
    // of moved bodies.
    bool rests = b.solids.empty();
    for (const JointEntry* j : b.joints) {
      const BodyEntry* other = j->a == &b ? j->b : j->a;
      if (other && !other->kinematic) rests = false;  // the solver needs its velocity
    }
    if (rests == b.resting) continue;
    b.resting = rests;
    btRigidBody& body = *b.body;
    if (rests) {
      body.forceActivationState(ISLAND_SLEEPING);
      continue;
    }
    // Awake again: placed where its object is now, with no velocity for its first step.
    body.forceActivationState(DISABLE_DEACTIVATION);
    const Transform& t = b.rb->game_object().transform();
    b.world = t.local_to_world();
    b.seen = t.version();
    follow(b);
    body.setInterpolationWorldTransform(body.getWorldTransform());
  }
}

void PhysicsWorld::Impl::build_order() {
  order.clear();
  for (auto& b : bodies) {
    if (!b->in_world) continue;
    const Transform& t = b->rb->game_object().transform();
    b->parent = t.parent();
    b->depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
      ++b->depth;
    order.push_back(b.get());
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const BodyEntry* x, const BodyEntry* y) { return x->depth < y->depth; });
  order_dirty = false;
}

void PhysicsWorld::Impl::sync_bodies(float dt) {
  for (BodyEntry* entry : order) {
    BodyEntry& b = *entry;
    Rigidbody& rb = *b.rb;
    GameObject& g = rb.game_object();
    Transform& t = g.transform();
    rb.pending().kinematic_changed = false;
    if (t.parent() != b.parent) order_dirty = true;  // re-parented: the order is rebuilt
    bool moved = false;
    if (!b.resting && t.version() != b.seen) {  // a resting body is placed again when it wakes
      const Mat4 m = t.local_to_world();
      moved = m != b.world;
      b.world = m;
      b.seen = t.version();
    }
    const bool rescaled = moved && glm::abs(t.lossy_scale()) != b.scale;
    if (rb.is_kinematic() != b.kinematic || (rescaled && !b.solids.empty()))
      mark_dirty(b);
    else if (rescaled)
      b.scale = glm::abs(t.lossy_scale());  // no solid part: nothing of the body has a size
    if (b.shape_dirty) continue;            // the rebuild takes the placement and every setting
    if (moved) follow(b);
    btRigidBody& body = *b.body;
    if (rb.mass != b.mass && rb.mass > 0 && std::isfinite(rb.mass)) {
      b.mass = rb.mass;
      if (!b.kinematic) {
        body.setMassProps(b.mass, to_bt(b.unit_inertia * b.mass));
        body.updateInertiaTensor();
        body.activate(true);
      }
    }
    if (rb.use_gravity != b.use_gravity) {
      set_gravity(b);
      body.activate(true);
    }
    if (rb.drag != b.drag || rb.angular_drag != b.angular_drag || dt != b.damping_step)
      set_damping(b, dt);
    if (g.layer() != b.layer) {
      b.layer = g.layer();
      set_layer(body, b.layer, !b.solids.empty());
      set_sleeping_thresholds(b);
    }
    if (b.resting && body.getActivationState() != ISLAND_SLEEPING)
      body.forceActivationState(ISLAND_SLEEPING);  // what woke it changes nothing of its rest
  }
}

void PhysicsWorld::Impl::follow(BodyEntry& b) {
  btTransform pose;
  if (!body_pose(b.world, b.rb->game_object().transform().rotation().quat(), b.com, pose)) return;
  btRigidBody& body = *b.body;
  body.setWorldTransform(pose);
  b.moved_for = dispatcher.step;
  if (!b.kinematic) {
    // Game code placed a simulated body: it goes there at once, keeping its velocity.
    body.setInterpolationWorldTransform(pose);
    body.activate(true);
    b.written = pose;
  }
  stale_layers = ~0u;  // the step updates the boxes of active bodies; a raycast asks for it
}

void PhysicsWorld::Impl::sync_colliders() {
  for (auto& entry : colliders) {
    ColliderEntry& e = *entry;
    if (!e.collider) continue;
    if (e.placed) {
      const RawFields raw = raw_fields(e);
      if (raw != e.raw && read_fields(e) != e.fields)
        unplace(e);  // placed again just below, with the new shape
      else
        e.raw = raw;
    }
    if (!e.placed) {
      place(e);
      continue;
    }
    if (e.object) {
      // A plain collider or a trigger follows its object.
      GameObject& g = e.collider->game_object();
      Transform& t = g.transform();
      const bool looked = t.version() == e.seen;  // unchanged since the last look
      e.seen = t.version();
      const Mat4 m = looked ? e.world : t.local_to_world();
      if (!looked && m != e.world) {
        e.world = m;
        e.moved_for = dispatcher.step;
        const Vec3 scale = glm::abs(t.lossy_scale());
        btTransform pose;
        const bool posed = make_pose(Vec3(m * Vec4(e.fields.center, 1)), t.rotation().quat(), pose);
        if (posed || scale != e.scale) {
          // Bodies resting on a plain collider that moves away must not hang in the air.
          if (!e.trigger()) wake_around(*e.object);
          // A new scale resizes the shape in place: the object keeps its pairs and contacts.
          if (scale != e.scale) resize(e, scale);
          if (posed) e.object->setWorldTransform(pose);
          world.updateSingleAabb(e.object.get());
          if (!e.trigger()) wake_around(*e.object);
        }
      }
      if (g.layer() != e.layer) {
        e.layer = g.layer();
        set_layer(*e.object, e.layer, true);
      }
      continue;
    }
    // A part of a body on an object below the body's: it may move under it.
    BodyEntry* b = e.owner;
    if (!b || b->shape_dirty || !b->compound || e.child < 0) continue;
    GameObject& g = e.collider->game_object();
    GameObject& bg = b->rb->game_object();
    if (&g == &bg) continue;
    Transform& t = g.transform();
    if (t.version() == e.seen) continue;
    e.seen = t.version();
    const Mat4 rel = placement_below(t, bg.transform());
    if (rel == e.relative) continue;
    if (glm::abs(t.lossy_scale()) != e.scale) {
      mark_dirty(*b);
      continue;
    }
    e.relative = rel;
    const glm::quat to_body = glm::inverse(bg.transform().rotation().quat());
    const Vec3 center(t.local_to_world() * Vec4(e.fields.center, 1));
    btTransform local;
    if (make_pose(to_body * (center - Vec3(b->world[3])) - b->com, to_body * t.rotation().quat(),
                  local)) {
      b->compound->updateChildTransform(e.child, local, true);
      b->moved_for = dispatcher.step;
      world.updateSingleAabb(b->body.get());
      if (!b->kinematic) b->body->activate(true);
    }
  }
}

void PhysicsWorld::Impl::apply_pushes(float dt) {
  for (BodyEntry* entry : order) {
    BodyEntry& b = *entry;
    Rigidbody& rb = *b.rb;
    Rigidbody::Pending& p = rb.pending();
    if (!b.kinematic) {
      btRigidBody& body = *b.body;
      bool wake = p.velocity_set || p.angular_velocity_set;
      if (p.velocity_set) body.setLinearVelocity(to_bt(rb.velocity()));
      if (p.angular_velocity_set) body.setAngularVelocity(to_bt(rb.angular_velocity()));
      if (p.force != Vec3(0) || p.impulse != Vec3(0)) {
        // Bullet integrates a force over the step: dv = F * dt / m; an impulse is dv = J / m.
        const Vec3 after = to_vec3(body.getLinearVelocity()) + (p.force * dt + p.impulse) / b.mass;
        if (tr::is_finite(after)) {
          body.applyCentralForce(to_bt(p.force));
          body.applyCentralImpulse(to_bt(p.impulse));
          wake = true;
        } else {
          log_warning("physics: a push on " + rb.game_object().name() +
                      " would give an endless velocity; it is dropped");
        }
      }
      if (wake) body.activate(true);
    }
    // A kinematic body takes no pushes; its velocity is kept for when it is let go. A body not
    // in the world (switched off) keeps its pushes until it is back.
    p = Rigidbody::Pending{};
  }
}

void PhysicsWorld::Impl::write_back() {
  for (BodyEntry* entry : order) {
    BodyEntry& b = *entry;
    if (b.kinematic) continue;
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    Transform& t = rb.game_object().transform();
    const btTransform& pose = body.getWorldTransform();
    const Vec3 velocity = to_vec3(body.getLinearVelocity());
    const Vec3 spin = to_vec3(body.getAngularVelocity());
    // A sleeping body keeps its place, unless a parent written just now carried it off.
    const bool sleeping = body.getActivationState() == ISLAND_SLEEPING;
    if (pose == b.written && t.local_to_world() == b.world) {
      rb.store_simulated(velocity, spin, sleeping);
      continue;
    }
    if (!physics::is_finite(pose) || !tr::is_finite(velocity) || !tr::is_finite(spin)) {
      // The solver blew up on this body: put it back where it was, at rest.
      body.setWorldTransform(b.written);
      body.setInterpolationWorldTransform(b.written);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.clearForces();
      rb.store_simulated(Vec3(0), Vec3(0), false);
      if (!b.reported) {
        log_warning("physics: " + rb.game_object().name() +
                    " got an endless pose or velocity; it is put back at rest");
        b.reported = true;
      }
      continue;
    }
    b.moved_for = dispatcher.step;
    note_if_strayed(b);
    const glm::quat r = to_quat(pose.getRotation());
    t.set_position(to_vec3(pose.getOrigin()) - r * b.com);
    t.set_rotation(Rotation(r));
    b.world = t.local_to_world();
    b.seen = t.version();
    b.written = pose;
    rb.store_simulated(velocity, spin, sleeping);
  }
}

void PhysicsWorld::Impl::note_if_strayed(BodyEntry& b) {
  const btRigidBody& body = *b.body;
  const btBroadphaseProxy* proxy = body.getBroadphaseHandle();
  if (!proxy || !proxy->m_collisionFilterGroup) return;  // meets nothing
  // The step's broadphase saw the body's box from its start to its unhindered end; a contact or
  // a joint can carry it beyond.
  btVector3 lo, hi;
  body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
  const btVector3& seen_lo = proxy->m_aabbMin;
  const btVector3& seen_hi = proxy->m_aabbMax;
  if (lo.x() < seen_lo.x() || lo.y() < seen_lo.y() || lo.z() < seen_lo.z() ||
      hi.x() > seen_hi.x() || hi.y() > seen_hi.y() || hi.z() > seen_hi.z())
    strays.push_back(&b);
}

}  // namespace tr
