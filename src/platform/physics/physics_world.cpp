#include "platform/physics/physics_world.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_impl.h"
#include "platform/scene/scene_context.h"

namespace tr {

using namespace physics;

namespace {

std::optional<ShapeKind> kind_of(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::box;
  if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::capsule;
  return std::nullopt;
}

// Removes entry `e` from `list` in O(1), keeping every entry's index current.
template <class T>
void erase_entry(std::vector<std::unique_ptr<T>>& list, T* e) {
  const size_t i = e->index;
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

}  // namespace

namespace {

// The project's settings as the engine provides them; the defaults in a context without them.
const PhysicsSettings& settings_of(const Scene& scene) {
  static const PhysicsSettings defaults;
  const PhysicsSettings* provided = scene.context().service<PhysicsSettings>();
  return provided ? *provided : defaults;
}

}  // namespace

PhysicsWorld::Impl::Impl(Scene& s) : scene(s), settings(settings_of(s)) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pair_filter);
  // New pairs are found once per step, the moved boxes against the trees in one pass, rather
  // than each moved box on its own as it moves: a falling crowd moves hundreds of boxes a step.
  broadphase.m_deferedcollide = true;
  world.setGravity(to_bt(settings.gravity));
  // Static colliders update their boxes themselves when they move; the rest are active.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet objects leave the world before the world goes, all in one batch.
  for (auto& j : joints)
    drop_constraint(*j);
  std::vector<btCollisionObject*> objects;
  for (const auto& o : leaving)
    objects.push_back(o.get());
  for (auto& b : bodies)
    if (b->in_world) objects.push_back(b->body.get());
  for (auto& c : colliders)
    if (c->object) objects.push_back(c->object.get());
  remove_now(objects);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

void PhysicsWorld::Impl::add_collider(Collider& c) {
  if (collider_of.count(&c)) return;
  const auto kind = kind_of(c);
  if (!kind) {
    log_error("physics: " + c.game_object().name() + " has a collider of an unknown shape");
    return;
  }
  ColliderEntry* e;
  if (free_colliders.empty()) {
    colliders.push_back(std::make_unique<ColliderEntry>());
    e = colliders.back().get();
  } else {
    e = free_colliders.back();
    free_colliders.pop_back();
    *e = ColliderEntry();
  }
  e->collider = &c;
  e->kind = *kind;
  e->serial = next_serial++;
  collider_of[&c] = e;
  count_part(c.game_object(), 1);
}

void PhysicsWorld::Impl::count_part(const GameObject& g, int change) {
  const auto it = parts_on.try_emplace(&g, 0).first;
  it->second += change;
  if (it->second <= 0) parts_on.erase(it);
}

void PhysicsWorld::Impl::remove_collider(Collider& c) {
  const auto it = collider_of.find(&c);
  if (it == collider_of.end()) return;
  ColliderEntry* e = it->second;
  collider_of.erase(it);
  count_part(c.game_object(), -1);
  unplace(*e);
  // Kept for reuse: a trigger pair may still name it, and sees by the serial that it left.
  e->collider = nullptr;
  e->serial = 0;
  free_colliders.push_back(e);
}

void PhysicsWorld::Impl::add_body(Rigidbody& rb) {
  if (body_of.count(&rb)) return;
  GameObject& g = rb.game_object();
  if (body_on.count(&g)) {
    log_error("physics: " + g.name() + " has two rigid bodies; the second one is ignored");
    return;
  }
  auto b = std::make_unique<BodyEntry>();
  b->rb = &rb;
  b->serial = next_serial++;
  b->index = bodies.size();
  b->kinematic = rb.is_kinematic();
  BodyEntry* entry = b.get();
  body_of[&rb] = entry;
  body_on[&g] = entry;
  count_part(g, 1);
  bodies.push_back(std::move(b));
  mark_dirty(*entry);
  // Colliders below it that belonged elsewhere (to an ancestor's body, or to no body) join it.
  for (Collider* c : g.get_components_in_children<Collider>()) {
    const auto it = collider_of.find(c);
    if (it != collider_of.end() && it->second->placed && find_owner(c->game_object()) == entry &&
        it->second->owner != entry)
      unplace(*it->second);
  }
}

void PhysicsWorld::Impl::remove_body(Rigidbody& rb) {
  const auto it = body_of.find(&rb);
  if (it == body_of.end()) return;
  BodyEntry* b = it->second;
  body_of.erase(it);
  body_on.erase(&rb.game_object());
  count_part(rb.game_object(), -1);
  for (JointEntry* j : std::vector<JointEntry*>(b->joints))
    drop_constraint(*j);
  if (b->in_world) {
    // Bodies resting on it must not hang in the air; without solid parts it holds up nothing.
    if (!b->solids.empty()) wake_around(*b->body);
    b->in_world = false;
    if (b->compound) retired.push_back(std::move(b->compound));  // its shape, until it leaves
    leave(std::move(b->body));
  }
  // Its colliders find their new body (an ancestor's, or none) at the next sync.
  for (ColliderEntry* c : std::vector<ColliderEntry*>(b->solids))
    unplace(*c);
  for (ColliderEntry* c : std::vector<ColliderEntry*>(b->triggers))
    unplace(*c);
  std::erase(dirty, b);
  order_dirty = true;
  joints_dirty = true;
  erase_entry(bodies, b);
}

void PhysicsWorld::Impl::add_joint(Joint& j) {
  if (joint_of.count(&j)) return;
  auto e = std::make_unique<JointEntry>();
  e->joint = &j;
  e->index = joints.size();
  joints_dirty = true;
  joint_of[&j] = e.get();
  count_part(j.game_object(), 1);
  joints.push_back(std::move(e));
}

void PhysicsWorld::Impl::remove_joint(Joint& j) {
  const auto it = joint_of.find(&j);
  if (it == joint_of.end()) return;
  JointEntry* e = it->second;
  joint_of.erase(it);
  count_part(j.game_object(), -1);
  drop_constraint(*e);
  erase_entry(joints, e);
}

void PhysicsWorld::Impl::step(float dt) {
  sync(dt);
  apply_pushes(dt);
  // Bullet keeps one sleep time for every world; each world's step uses its own.
  gDeactivationTime = settings.sleep_time;
  world.getSolverInfo().m_numIterations = settings.solver_iterations;
  // One step of exactly dt: no accumulator and no interpolation, so runs repeat bit for bit.
  world.stepSimulation(dt, 0, dt);
  write_back();
  std::vector<TriggerPair> overlaps_now = find_trigger_overlaps();
  // Handlers may move things (and raycast): that belongs to the next step.
  ++dispatcher.step;
  stale_layers = ~0u;
  deliver_trigger_events(std::move(overlaps_now));
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::after_fixed_update() {
  const float dt = impl_->scene.context().time().fixed_delta_time;
  if (!(dt > 0) || !std::isfinite(dt)) return;
  impl_->step(dt);
}

void PhysicsWorld::on_object_removed(GameObject& object) {
  // The components left at their on_disable; this only guards against one that did not.
  if (!impl_->parts_on.contains(&object)) return;
  for (const auto& c : object.components()) {
    if (auto* col = dynamic_cast<Collider*>(c.get()))
      impl_->remove_collider(*col);
    else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
      impl_->remove_body(*rb);
    else if (auto* joint = dynamic_cast<Joint*>(c.get()))
      impl_->remove_joint(*joint);
  }
}

void PhysicsWorld::add(Collider& c) {
  impl_->add_collider(c);
}
void PhysicsWorld::remove(Collider& c) {
  impl_->remove_collider(c);
}
void PhysicsWorld::add(Rigidbody& rb) {
  impl_->add_body(rb);
}
void PhysicsWorld::remove(Rigidbody& rb) {
  impl_->remove_body(rb);
}
void PhysicsWorld::add(Joint& j) {
  impl_->add_joint(j);
}
void PhysicsWorld::remove(Joint& j) {
  impl_->remove_joint(j);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float max_distance,
                                                LayerMask mask) {
  return impl_->raycast(ray, max_distance, mask);
}

int PhysicsWorld::collision_object_count() const {
  return impl_->world.getNumCollisionObjects() - static_cast<int>(impl_->leaving.size());
}

int PhysicsWorld::constraint_count() const {
  return impl_->world.getNumConstraints();
}

}  // namespace tr
