// Trigger events. After each step the broadphase pairs with a trigger are tested afresh on the
// poses the step ended at (contacts of earlier steps are never trusted: a stale one would keep a
// body "inside" after it left), and the pairs of (trigger, other collider) whose shapes overlap
// are compared with the last step's: pairs that ended get leave, new ones enter, the rest stay.
// Each group goes out in the colliders' registration order. A collider switched off or marked
// for removal drops its pairs without a leave.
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

bool PhysicsWorld::Impl::moved_this_step(const btCollisionObject& object) const {
  if (object.getUserIndex() == kColliderObject)
    return static_cast<const ColliderEntry*>(object.getUserPointer())->moved_for == dispatcher.step;
  return static_cast<const BodyEntry*>(object.getUserPointer())->moved_for == dispatcher.step;
}

void PhysicsWorld::Impl::add_overlaps(btBroadphasePair& pair, std::vector<TriggerPair>& now) {
  btCollisionObject* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  btCollisionObject* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!o0->getUserPointer() || !o1->getUserPointer()) return;  // waiting to leave the world
  if (!dispatcher.needsCollision(o0, o1)) return;
  btManifoldArray& manifolds = trigger_manifolds;  // kept, so no pair allocates
  manifolds.resize(0);
  // A pair tested before whose two sides have not moved since finds what it found then.
  if (!pair.m_algorithm || moved_this_step(*o0) || moved_this_step(*o1)) {
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1,
                                -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1,
                                -1);
    if (!pair.m_algorithm)
      pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m)
      manifolds[m]->clearManifold();
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, world.getDispatchInfo(), &result);
    manifolds.resize(0);
  }
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int m = 0; m < manifolds.size(); ++m) {
    const btPersistentManifold* manifold = manifolds[m];
    for (int k = 0; k < manifold->getNumContacts(); ++k) {
      const btManifoldPoint& point = manifold->getContactPoint(k);
      if (!(point.getDistance() < 0)) continue;  // the shapes overlap, not only come close
      ColliderEntry* c0 = collider_at(manifold->getBody0(), point.m_index0);
      ColliderEntry* c1 = collider_at(manifold->getBody1(), point.m_index1);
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
}

namespace {

// The trigger leaves of the broadphase's trees whose boxes meet a volume, in the order the
// broadphase's own box query meets them: its moving tree, then its resting one.
struct TriggerLeaves final : btDbvt::ICollide {
  void Process(const btDbvtNode* leaf) override {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o->hasContactResponse() && o->getUserPointer()) found.push_back(leaf);
  }
  std::vector<const btDbvtNode*> found;
};

// Strays closer together than this share one query of the trees.
constexpr float kStrayGroupExtent = 16;

}  // namespace

// A knocked crowd strays as a whole: one query of the trees for each run of strays close
// together, instead of one each. Each stray then takes, in the order its own query would have
// met them, the triggers whose boxes meet its own, so the pairs are made in the same order.
void PhysicsWorld::Impl::test_strays(std::vector<TriggerPair>& now) {
  btOverlappingPairCache& pairs = *broadphase.getOverlappingPairCache();
  struct Stray {
    btBroadphaseProxy* own;
    btDbvtVolume box;
  };
  std::vector<Stray> group;
  btDbvtVolume span = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0));
  auto test_group = [&] {
    if (group.empty()) return;
    TriggerLeaves near;
    for (btDbvt& tree : broadphase.m_sets)
      tree.collideTV(tree.m_root, span, near);
    for (const Stray& stray : group)
      for (const btDbvtNode* leaf : near.found) {
        if (!Intersect(leaf->volume, stray.box)) continue;
        auto* trigger = static_cast<btBroadphaseProxy*>(leaf->data);
        if (pairs.findPair(stray.own, trigger)) continue;  // tested already
        if (btBroadphasePair* pair = pairs.addOverlappingPair(stray.own, trigger))
          add_overlaps(*pair, now);
      }
    group.clear();
  };
  for (const BodyEntry* b : strays) {
    btBroadphaseProxy* own = b->body->getBroadphaseHandle();
    if (!own) continue;
    btVector3 lo, hi;
    b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), lo, hi);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    if (!group.empty()) {
      btDbvtVolume merged;
      Merge(span, box, merged);
      const btVector3 size = merged.Lengths();
      if (size.x() > kStrayGroupExtent || size.y() > kStrayGroupExtent ||
          size.z() > kStrayGroupExtent)
        test_group();
      else
        span = merged;
    }
    if (group.empty()) span = box;
    group.push_back({own, box});
  }
  test_group();
}

std::vector<TriggerPair> PhysicsWorld::Impl::find_trigger_overlaps() {
  std::vector<TriggerPair> now;
  for (btBroadphasePair* pair : dispatcher.trigger_pairs)
    add_overlaps(*pair, now);
  dispatcher.trigger_pairs.clear();

  // A body carried beyond what the broadphase saw may have reached triggers it has no pair with
  // yet: those pairs go into the cache now (the next step would find them) and are tested.
  if (!strays.empty()) {
    test_strays(now);
    strays.clear();
  }

  std::sort(now.begin(), now.end(),
            [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
  now.erase(std::unique(now.begin(), now.end(),
                        [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
            now.end());
  return now;
}

void PhysicsWorld::Impl::deliver_trigger_events(std::vector<TriggerPair> now) {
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
