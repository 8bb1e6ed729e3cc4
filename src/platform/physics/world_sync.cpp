// The world's side of a step: what game code changed goes into Bullet before the step (switches,
// layers, placements, pushes), and the dynamic bodies' simulated poses come back after it.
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
  sync_bodies(dt);
  sync_colliders();
  for (auto& b : bodies)
    if (b->shape_dirty) rebuild(*b);
  sync_joints();
  follow_bodies();
  retired.clear();
}

void PhysicsWorld::Impl::sync_bodies(float dt) {
  for (auto& entry : bodies) {
    BodyEntry& b = *entry;
    Rigidbody& rb = *b.rb;
    rb.pending().kinematic_changed = false;
    if (!b.in_world || rb.is_kinematic() != b.kinematic) b.shape_dirty = true;
    Transform& t = rb.transform();
    const Mat4 m = t.local_to_world();
    if (m != b.world) {
      if (glm::abs(t.lossy_scale()) != b.scale) b.shape_dirty = true;
      b.moved = true;
      b.seen = m;
    }
    if (b.shape_dirty) continue;  // the rebuild takes every setting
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
    if (rb.game_object().layer() != b.layer) {
      b.layer = rb.game_object().layer();
      set_layer(body, b.layer, !b.solids.empty());
    }
  }
}

void PhysicsWorld::Impl::sync_colliders() {
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderEntry& e = *colliders[i];
    if (e.placed && read_fields(e) != e.fields) unplace(e);
    if (!e.placed) {
      place(e);
      continue;
    }
    GameObject& g = e.collider->game_object();
    Transform& t = g.transform();
    if (e.object) {
      // A plain collider or a trigger follows its object.
      const Mat4 m = t.local_to_world();
      if (m != e.world) {
        if (glm::abs(t.lossy_scale()) != e.scale) {
          unplace(e);
          place(e);
          continue;
        }
        e.world = m;
        btTransform pose;
        if (make_pose(Vec3(m * Vec4(e.fields.center, 1)), t.rotation().quat(), pose)) {
          // Bodies resting on a plain collider that moves away must not hang in the air.
          if (!e.trigger()) wake_around(*e.object);
          e.object->setWorldTransform(pose);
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
    GameObject& bg = b->rb->game_object();
    if (&g == &bg) continue;
    const Mat4 rel = placement_below(t, bg.transform());
    if (rel == e.relative) continue;
    if (glm::abs(t.lossy_scale()) != e.scale) {
      b->shape_dirty = true;
      continue;
    }
    e.relative = rel;
    const glm::quat to_body = glm::inverse(bg.transform().rotation().quat());
    const Vec3 center(t.local_to_world() * Vec4(e.fields.center, 1));
    btTransform local;
    if (make_pose(to_body * (center - bg.transform().position()) - b->com,
                  to_body * t.rotation().quat(), local)) {
      b->compound->updateChildTransform(e.child, local, true);
      world.updateSingleAabb(b->body.get());
      if (!b->kinematic) b->body->activate(true);
    }
  }
}

void PhysicsWorld::Impl::follow_bodies() {
  for (auto& entry : bodies) {
    BodyEntry& b = *entry;
    if (!b.in_world || !b.moved) continue;
    b.moved = false;
    btTransform pose;
    if (!body_pose(b.seen, b.rb->transform().rotation().quat(), b.com, pose)) continue;
    b.world = b.seen;
    btRigidBody& body = *b.body;
    body.setWorldTransform(pose);
    if (!b.kinematic) {
      // Game code placed a simulated body: it goes there at once, keeping its velocity.
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
      b.written = pose;
    }
    world.updateSingleAabb(&body);
  }
}

void PhysicsWorld::Impl::apply_pushes(float dt) {
  for (auto& entry : bodies) {
    BodyEntry& b = *entry;
    if (!b.in_world) continue;  // pushes wait until the body is in the world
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
    // A kinematic body takes no pushes; its velocity is kept for when it is let go.
    p = Rigidbody::Pending{};
  }
}

void PhysicsWorld::Impl::write_back() {
  if (write_order_dirty) {
    write_order.clear();
    for (auto& b : bodies)
      if (b->in_world && !b->kinematic) write_order.push_back(b.get());
    write_order_dirty = false;
  }
  // Parents first: writing a parent's world pose moves its children's.
  for (BodyEntry* b : write_order) {
    b->depth = 0;
    for (const Transform* p = b->rb->transform().parent(); p; p = p->parent())
      ++b->depth;
  }
  auto shallower = [](const BodyEntry* x, const BodyEntry* y) { return x->depth < y->depth; };
  if (!std::is_sorted(write_order.begin(), write_order.end(), shallower))
    std::stable_sort(write_order.begin(), write_order.end(), shallower);

  for (BodyEntry* b : write_order) {
    btRigidBody& body = *b->body;
    Rigidbody& rb = *b->rb;
    Transform& t = rb.transform();
    const btTransform& pose = body.getWorldTransform();
    const Vec3 velocity = to_vec3(body.getLinearVelocity());
    const Vec3 spin = to_vec3(body.getAngularVelocity());
    // A sleeping body keeps its place, unless a parent written just now carried its object off.
    if (pose == b->written && t.local_to_world() == b->world) {
      rb.store_simulated(velocity, spin);
      continue;
    }
    if (!physics::is_finite(pose) || !tr::is_finite(velocity) || !tr::is_finite(spin)) {
      // The solver blew up on this body: put it back where it was, at rest.
      body.setWorldTransform(b->written);
      body.setInterpolationWorldTransform(b->written);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.clearForces();
      rb.store_simulated(Vec3(0), Vec3(0));
      if (!b->reported) {
        log_warning("physics: " + rb.game_object().name() +
                    " got an endless pose or velocity; it is put back at rest");
        b->reported = true;
      }
      continue;
    }
    const glm::quat r = to_quat(pose.getRotation());
    t.set_position(to_vec3(pose.getOrigin()) - r * b->com);
    t.set_rotation(Rotation(r));
    b->written = pose;
    b->world = t.local_to_world();
    rb.store_simulated(velocity, spin);
  }
}

}  // namespace tr
