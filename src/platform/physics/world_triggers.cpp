// Trigger events. After each step the pairs of (trigger, other collider) whose shapes overlap
// are read from Bullet's contact manifolds and compared with the last step's: pairs that ended
// get leave, new ones enter, the rest stay. Each group goes out in the colliders' registration
// order. A collider switched off or marked for removal drops its pairs without a leave.
#include <algorithm>
#include <array>

#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_impl.h"

namespace tr {

using namespace physics;

namespace {

void call(Component& c, Component::Hook hook, Collider& other) {
  switch (hook) {
    case Component::kTriggerEnter:
      c.on_trigger_enter(other);
      break;
    case Component::kTriggerStay:
      c.on_trigger_stay(other);
      break;
    default:
      c.on_trigger_exit(other);
      break;
  }
}

}  // namespace

ColliderEntry* PhysicsWorld::Impl::collider_at(const btCollisionObject* object, int child) const {
  if (object->getUserIndex() == kColliderObject)
    return static_cast<ColliderEntry*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  const auto* b = static_cast<const BodyEntry*>(object->getUserPointer());
  if (b->compound)
    return child >= 0 && static_cast<size_t>(child) < b->solids.size() ? b->solids[child] : nullptr;
  return b->solids.empty() ? nullptr : b->solids.front();
}

bool PhysicsWorld::Impl::alive(std::uint64_t serial, const ColliderEntry* e) {
  return e->serial == serial && e->collider && !e->collider->game_object().marked_for_removal();
}

namespace {

// Delivers one event of a pair to everyone who hears it, re-checking before each call that a
// handler has not switched either collider off or removed its object.
void deliver(Component::Hook hook, const TriggerPair& p, Scene& scene) {
  using Impl = PhysicsWorld::Impl;
  auto both_alive = [&] { return Impl::alive(p.key.a, p.a) && Impl::alive(p.key.b, p.b); };
  if (!both_alive()) return;
  // Both colliders' objects hear it; so does the body of a collider that met a trigger. Objects
  // stay in memory until the end of the frame, so these pointers hold through the delivery.
  auto body_object = [](const ColliderEntry& e) -> GameObject* {
    return e.owner ? &e.owner->rb->game_object() : nullptr;
  };
  struct Target {
    GameObject* object;
    bool hears_b;  // the other collider it is told about is b
  };
  std::array<Target, 4> targets;
  size_t count = 0;
  auto add = [&](GameObject* g, bool hears_b) {
    if (!g) return;
    for (size_t i = 0; i < count; ++i)
      if (targets[i].object == g && targets[i].hears_b == hears_b) return;
    targets[count++] = {g, hears_b};
  };
  GameObject& a = p.a->collider->game_object();
  GameObject& b = p.b->collider->game_object();
  add(&a, true);
  add(&b, false);
  if (GameObject* g = body_object(*p.b); g != &b) add(g, false);
  if (p.b->trigger())
    if (GameObject* g = body_object(*p.a); g != &a) add(g, true);

  for (size_t t = 0; t < count; ++t) {
    GameObject& g = *targets[t].object;
    for (size_t i = 0; i < g.components().size(); ++i) {
      if (g.marked_for_removal()) break;
      if (!both_alive()) return;
      Component& c = *g.components()[i];
      if (!c.is_active_and_enabled() || !c.wants(hook)) continue;
      scene.ensure_started(c);
      if (!both_alive()) return;
      if (!c.is_active_and_enabled()) continue;
      call(c, hook, targets[t].hears_b ? *p.b->collider : *p.a->collider);
    }
  }
}

}  // namespace

void PhysicsWorld::Impl::update_triggers() {
  std::vector<TriggerPair> now;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (o0->hasContactResponse() && o1->hasContactResponse()) continue;  // no trigger here
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& point = m->getContactPoint(k);
      if (!(point.getDistance() < 0)) continue;  // the shapes overlap, not only come close
      ColliderEntry* c0 = collider_at(o0, point.m_index0);
      ColliderEntry* c1 = collider_at(o1, point.m_index1);
      if (!c0 || !c1 || c0 == c1 || (!c0->trigger() && !c1->trigger())) continue;
      GameObject& g0 = c0->collider->game_object();
      GameObject& g1 = c1->collider->game_object();
      // A body's parts meet triggers by their own objects' layers.
      if (!settings.collides(g0.layer(), g1.layer())) continue;
      if (g0.marked_for_removal() || g1.marked_for_removal()) continue;
      if (!c0->trigger() || (c1->trigger() && c1->serial < c0->serial)) std::swap(c0, c1);
      // The points of one manifold mostly name the same pair: keep the list short to sort.
      if (!now.empty() && now.back().a == c0 && now.back().b == c1) continue;
      now.push_back({{c0->serial, c1->serial}, c0, c1});
    }
  }
  std::sort(now.begin(), now.end(),
            [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
  now.erase(std::unique(now.begin(), now.end(),
                        [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
            now.end());

  std::vector<TriggerPair> exits, enters, stays;
  size_t i = 0, j = 0;
  while (i < overlaps.size() || j < now.size()) {
    if (j == now.size() || (i < overlaps.size() && overlaps[i].key < now[j].key)) {
      const TriggerPair& p = overlaps[i++];
      if (alive(p.key.a, p.a) && alive(p.key.b, p.b)) exits.push_back(p);
    } else if (i == overlaps.size() || now[j].key < overlaps[i].key) {
      enters.push_back(now[j++]);
    } else {
      stays.push_back(now[j++]);
      ++i;
    }
  }
  overlaps = std::move(now);

  for (const TriggerPair& p : exits)
    deliver(Component::kTriggerExit, p, scene);
  for (const TriggerPair& p : enters)
    deliver(Component::kTriggerEnter, p, scene);
  for (const TriggerPair& p : stays)
    deliver(Component::kTriggerStay, p, scene);
}

}  // namespace tr
