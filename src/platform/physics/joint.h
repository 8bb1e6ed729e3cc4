// Joints that hold a rigid body to another, for ragdolls: ConeTwistJoint (hips, shoulders, neck:
// the body swings within a cone around `axis` and twists about it a little) and HingeJoint
// (knees, elbows: the body turns about `axis` between two angles). A joint sits on the object of
// a Rigidbody and connects that body to `connected_body`, or to a fixed point in the world when
// that is empty. The anchor and axes are in the object's own frame; the joint keeps the bodies'
// placement relative to each other as it was at the first physics step after the joint was
// switched on (so fields set right after add_component count); to change connected_body later,
// switch the joint off and on. Angles in degrees.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Rigidbody;

class Joint : public Component {
 public:
  Ref<Rigidbody> connected_body;
  Vec3 anchor{0};
  Vec3 axis{1, 0, 0};

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void on_enable() override;
  void on_disable() override;
};

class ConeTwistJoint : public Joint {
 public:
  Vec3 swing_axis{0, 1, 0};  // with `axis`, fixes the cone's frame (any normal if parallel)
  float swing1_span = 45;    // how far `axis` may swing about swing_axis
  float swing2_span = 45;    // how far it may swing about the axis normal to both
  float twist_span = 20;     // how far the body may twist about `axis`, either way

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
};

class HingeJoint : public Joint {
 public:
  float low = -45;  // the turn about `axis` is kept within [low, high]
  float high = 45;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
};

}  // namespace tr
