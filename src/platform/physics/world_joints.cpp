// Joints as Bullet constraints. A joint's frames are taken in its two objects' frames when it
// first takes hold (so the bodies keep that relative placement) and turned into each body's
// centre-of-mass frame whenever a constraint is built; a body rebuilt with another centre of
// mass, or replaced, gets its constraints built again.
#include "platform/core/log.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_impl.h"

namespace tr {

using namespace physics;

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

Vec3 any_perpendicular(const Vec3& v) {
  const Vec3 hint = std::abs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, hint));
}

// The joint's frame in the world: at the anchor; a cone-twist joint twists about its x axis
// and swings about y and z, a hinge turns about z.
btTransform world_frame(const Joint& joint) {
  const Transform& t = joint.transform();
  const glm::quat r = t.rotation().quat();
  Vec3 axis = normalized_or_zero(r * joint.axis);
  if (axis == Vec3(0)) axis = normalized_or_zero(r * Vec3(1, 0, 0));
  if (axis == Vec3(0)) axis = Vec3(1, 0, 0);
  glm::mat3 basis;
  if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint)) {
    Vec3 z = normalized_or_zero(glm::cross(axis, r * cone->swing_axis));
    if (z == Vec3(0)) z = any_perpendicular(axis);
    basis = glm::mat3(axis, glm::cross(z, axis), z);
  } else {
    const Vec3 x = any_perpendicular(axis);
    basis = glm::mat3(x, glm::cross(axis, x), axis);
  }
  btTransform frame = btTransform::getIdentity();
  if (!make_pose(t.transform_point(joint.anchor), glm::quat_cast(basis), frame))
    frame.setIdentity();
  return frame;
}

btTransform object_pose(const Transform& t) {
  btTransform pose = btTransform::getIdentity();
  make_pose(t.position(), t.rotation().quat(), pose);
  return pose;
}

btTransform from_com(const Vec3& com) {
  return btTransform(btQuaternion::getIdentity(), to_bt(-com));
}

}  // namespace

void PhysicsWorld::Impl::compute_frames(JointEntry& j) {
  const Joint& joint = *j.joint;
  const btTransform frame = world_frame(joint);
  j.frame_a = object_pose(joint.transform()).inverse() * frame;
  const Rigidbody* other = joint.connected_body.get();
  j.frame_b = other ? object_pose(other->transform()).inverse() * frame : frame;
  j.frames_for = other;
  j.frames_ready = true;
}

void PhysicsWorld::Impl::drop_constraint(JointEntry& j) {
  if (!j.constraint) return;
  world.removeConstraint(j.constraint.get());
  if (j.a) std::erase(j.a->joints, &j);
  if (j.b) std::erase(j.b->joints, &j);
  j.constraint.reset();
  j.a = j.b = nullptr;
}

void PhysicsWorld::Impl::sync_joints() {
  for (auto& entry : joints) {
    JointEntry& j = *entry;
    const Joint& joint = *j.joint;
    const auto on = body_on.find(&joint.game_object());
    BodyEntry* a = on == body_on.end() ? nullptr : on->second;
    const Rigidbody* other = joint.connected_body.get();
    BodyEntry* b = nullptr;
    if (other) {
      const auto it = body_of.find(other);
      b = it == body_of.end() ? nullptr : it->second;
    }
    // Waits until both bodies are in the world (a connected body switched off holds it).
    if (!a || !a->in_world || (other && (!b || !b->in_world)) || a == b) {
      if (!j.reported && (!a || a == b)) {
        log_error("physics: the joint on " + joint.game_object().name() +
                  (a ? " is connected to its own body" : " has no Rigidbody on its object"));
        j.reported = true;
      }
      drop_constraint(j);
      continue;
    }
    if (j.constraint && j.a == a && j.b == b && j.a_serial == a->serial && j.a_com == a->com &&
        (!b || (j.b_serial == b->serial && j.b_com == b->com)))
      continue;
    drop_constraint(j);
    if (!j.frames_ready || j.frames_for != other) compute_frames(j);

    btRigidBody& body_b = b ? *b->body : btTypedConstraint::getFixedBody();
    const btTransform frame_a = from_com(a->com) * j.frame_a;
    const btTransform frame_b = b ? from_com(b->com) * j.frame_b : j.frame_b;
    if (const auto* cone = dynamic_cast<const ConeTwistJoint*>(&joint)) {
      auto c = std::make_unique<btConeTwistConstraint>(*a->body, body_b, frame_a, frame_b);
      // Bullet's first swing span is about the frame's z axis, the second about y.
      c->setLimit(cone->swing2_span * kDegToRad, cone->swing1_span * kDegToRad,
                  cone->twist_span * kDegToRad);
      j.constraint = std::move(c);
    } else if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
      auto c = std::make_unique<btHingeConstraint>(*a->body, body_b, frame_a, frame_b);
      c->setLimit(hinge->low * kDegToRad, hinge->high * kDegToRad);
      j.constraint = std::move(c);
    } else {
      continue;
    }
    // Jointed bodies pass through each other, as the parts of one character should.
    world.addConstraint(j.constraint.get(), b != nullptr);
    j.a = a;
    j.b = b;
    j.a_serial = a->serial;
    j.b_serial = b ? b->serial : 0;
    j.a_com = a->com;
    j.b_com = b ? b->com : Vec3(0);
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
  }
}

}  // namespace tr
