// Taking Bullet objects out of the world in batches. Bullet's own removal walks every pair of
// the broadphase's cache for each object it removes (twice), so a level or a crowd leaving at
// once cost objects x pairs. Objects that leave wait here, out of every pair test, until the next
// sync (or the world's end) takes them all out in one walk over the pairs.
#include <unordered_set>

#include "platform/physics/world_impl.h"

namespace tr {

using namespace physics;

void PhysicsWorld::Impl::leave(std::unique_ptr<btCollisionObject> object) {
  if (btBroadphaseProxy* proxy = object->getBroadphaseHandle()) {
    // It meets nothing new while it waits; what it met stays until the batch.
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
  }
  object->setUserPointer(nullptr);
  object->setUserIndex(0);
  leaving.push_back(std::move(object));
}

void PhysicsWorld::Impl::remove_now(const std::vector<btCollisionObject*>& objects) {
  if (objects.empty()) return;
  std::unordered_set<const btBroadphaseProxy*> proxies;
  for (const btCollisionObject* o : objects)
    if (o->getBroadphaseHandle()) proxies.insert(o->getBroadphaseHandle());
  struct DropPairs final : btOverlapCallback {
    explicit DropPairs(const std::unordered_set<const btBroadphaseProxy*>& p) : proxies(p) {}
    bool processOverlap(btBroadphasePair& pair) override {
      return proxies.count(pair.m_pProxy0) > 0 || proxies.count(pair.m_pProxy1) > 0;
    }
    const std::unordered_set<const btBroadphaseProxy*>& proxies;
  };
  DropPairs drop(proxies);
  btOverlappingPairCache* pairs = broadphase.m_paircache;
  pairs->processAllOverlappingPairs(&drop, &dispatcher);
  // None of their pairs is left: each removal searches an empty cache instead of the full one.
  broadphase.m_paircache = &no_pairs;
  for (btCollisionObject* o : objects)
    world.removeCollisionObject(o);  // a rigid body leaves the simulated list as well
  broadphase.m_paircache = pairs;
}

void PhysicsWorld::Impl::flush_leaving() {
  if (leaving.empty()) return;
  std::vector<btCollisionObject*> objects;
  objects.reserve(leaving.size());
  for (const auto& o : leaving)
    objects.push_back(o.get());
  remove_now(objects);
  leaving.clear();
}

}  // namespace tr
