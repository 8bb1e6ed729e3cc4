// Contacts of spheres and capsules with boxes, worked out directly. Bullet's default set of
// collision algorithms sends these pairs through its general convex method (GJK and EPA), the
// dearest of the pairs a level holds: ragdoll limbs and curlers on the road, hair and coins on
// the course's boxes. The world's dispatcher registers this one for both orders of both pairs;
// Bullet makes one per pair and keeps its contacts from step to step as its own do.
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace tr::physics {

// A point's nearest point on a box of half extents `half` (both in the box's frame), the
// direction from the box's surface towards the point, and the distance: negative inside, by
// the depth to the nearest face. `face` is the axis of the face the nearest point lies inside
// of, or -1 on an edge or a corner.
struct BoxContact {
  btVector3 point, normal;
  btScalar distance;
  int face;
};
BoxContact nearest_on_box(const btVector3& half, const btVector3& p);

// A sphere or a capsule (a segment swept by a radius) against a box: a contact for each end of
// the segment near the box, and one where the segment between them comes nearest.
class RoundOnBox final : public btActivatingCollisionAlgorithm {
 public:
  RoundOnBox(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* round,
             const btCollisionObjectWrapper* box, bool swapped);
  ~RoundOnBox() override;

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                        btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // Bullet sweeps fast bodies against the world itself
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  // Refreshes the kept contacts once this step's are in.
  void finish(btManifoldResult* result);

  btPersistentManifold* manifold_ = nullptr;
  bool own_manifold_ = false;
  bool swapped_;  // the box is body 0
};

}  // namespace tr::physics
