#include "platform/physics/round_on_box.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace tr::physics {

// Bullet keeps its algorithms in a pool sized for its own largest ones.
static_assert(sizeof(RoundOnBox) <= sizeof(btConvexConvexAlgorithm));

BoxContact nearest_on_box(const btVector3& half, const btVector3& p) {
  btVector3 q = p;
  q.setMax(-half);
  q.setMin(half);
  if (q != p) {
    const btVector3 away = p - q;
    const btScalar distance = away.length();
    const int clamped = (away.x() != 0) + (away.y() != 0) + (away.z() != 0);
    const int face = clamped != 1 ? -1 : away.x() != 0 ? 0 : away.y() != 0 ? 1 : 2;
    return {q, away / distance, distance, face};
  }
  // Inside: out through the nearest face.
  int axis = 0;
  btScalar depth = half[0] - std::abs(p[0]);
  for (int i = 1; i < 3; ++i) {
    const btScalar d = half[i] - std::abs(p[i]);
    if (d < depth) depth = d, axis = i;
  }
  const btScalar side = p[axis] < 0 ? -1 : 1;
  btVector3 normal(0, 0, 0);
  normal[axis] = side;
  q[axis] = side * half[axis];
  return {q, normal, -depth, axis};
}

RoundOnBox::RoundOnBox(const btCollisionAlgorithmConstructionInfo& ci,
                       const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                       bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1),
      manifold_(ci.m_manifold),
      swapped_(swapped) {
  const btCollisionObject* round = (swapped ? body1 : body0)->getCollisionObject();
  const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
  if (!manifold_ && m_dispatcher->needsCollision(round, box)) {
    manifold_ = m_dispatcher->getNewManifold(round, box);
    own_manifold_ = true;
  }
}

RoundOnBox::~RoundOnBox() {
  if (own_manifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void RoundOnBox::processCollision(const btCollisionObjectWrapper* body0,
                                  const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                  btManifoldResult* result) {
  if (!manifold_) return;
  const btCollisionObjectWrapper* round = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* box = swapped_ ? body0 : body1;
  result->setPersistentManifold(manifold_);

  // The round shape as a segment from `a` to `b` with a radius, in the box's frame.
  const btTransform& box_pose = box->getWorldTransform();
  const btTransform to_box = box_pose.inverse() * round->getWorldTransform();
  btVector3 a = to_box.getOrigin(), b = a;
  btScalar radius;
  const btCollisionShape* shape = round->getCollisionShape();
  if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    btVector3 along(0, 0, 0);
    along[capsule->getUpAxis()] = capsule->getHalfHeight();
    a = to_box * -along;
    b = to_box * along;
    radius = capsule->getRadius();
  } else {
    radius = static_cast<const btSphereShape*>(shape)->getRadius();
  }
  const btVector3 half =
      static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
  const btScalar reach = manifold_->getContactBreakingThreshold();
  auto touch = [&](const BoxContact& c) {
    const btScalar depth = c.distance - radius;
    if (depth > reach) return;
    result->addContactPoint(box_pose.getBasis() * c.normal, box_pose * c.point, depth);
  };

  const BoxContact at_a = nearest_on_box(half, a);
  touch(at_a);
  if (a != b) {
    const BoxContact at_b = nearest_on_box(half, b);
    touch(at_b);
    // The distance along the segment is convex, and its slope at each end is the end's normal
    // along the segment: it is least between the ends only if it falls from both (a capsule
    // across an edge; lying along a face, the ends hold it), and nearer than `reach` only if
    // the ends are near enough. Then a golden-section search finds the place.
    const btVector3 along = b - a;
    if (!(at_a.normal.dot(along) < 0 && at_b.normal.dot(along) > 0)) return finish(result);
    if (0.5f * (at_a.distance + at_b.distance - along.length()) - radius > reach)
      return finish(result);
    constexpr btScalar kGolden = 0.618034f;
    btScalar lo = 0, hi = 1;
    btScalar t1 = hi - kGolden, t2 = lo + kGolden;
    btScalar d1 = nearest_on_box(half, a.lerp(b, t1)).distance;
    btScalar d2 = nearest_on_box(half, a.lerp(b, t2)).distance;
    for (int i = 0; i < 20; ++i) {
      if (d1 < d2) {
        hi = t2, t2 = t1, d2 = d1;
        t1 = hi - kGolden * (hi - lo);
        d1 = nearest_on_box(half, a.lerp(b, t1)).distance;
      } else {
        lo = t1, t1 = t2, d1 = d2;
        t2 = lo + kGolden * (hi - lo);
        d2 = nearest_on_box(half, a.lerp(b, t2)).distance;
      }
    }
    const BoxContact middle = nearest_on_box(half, a.lerp(b, 0.5f * (lo + hi)));
    if (!(middle.distance < std::min(at_a.distance, at_b.distance) - 1e-4f)) return finish(result);
    // Lying along a face over part of its length (across a rail, over a step's edge), it is
    // held where the segment enters and leaves the face: one point would be a pivot.
    const btScalar length = along.length();
    if (middle.face >= 0 && std::abs(along[middle.face]) < 0.05f * length) {
      btScalar from = 0, to = 1;
      for (int j = 0; j < 3; ++j) {
        if (j == middle.face) continue;
        if (along[j] == 0) continue;  // its coordinate there is inside the face all along
        btScalar enter = (-half[j] - a[j]) / along[j], leave = (half[j] - a[j]) / along[j];
        if (enter > leave) std::swap(enter, leave);
        from = std::max(from, enter);
        to = std::min(to, leave);
      }
      if (to - from > 0.01f) {
        touch(nearest_on_box(half, a.lerp(b, from)));
        touch(nearest_on_box(half, a.lerp(b, to)));
        return finish(result);
      }
    }
    touch(middle);
  }
  finish(result);
}

void RoundOnBox::finish(btManifoldResult* result) {
  if (own_manifold_ && manifold_->getNumContacts()) result->refreshContactPoints();
}

void RoundOnBox::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_ && own_manifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* RoundOnBox::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(RoundOnBox));
  return new (memory) RoundOnBox(ci, body0, body1, m_swapped);
}

}  // namespace tr::physics
