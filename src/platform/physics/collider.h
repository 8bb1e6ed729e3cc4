// Colliders: shapes in the object's frame (centre and size scaled by the object's scale).
// A trigger collider takes no contact response and reports enter, stay and leave; the enabled
// flag switches the shape on and off at run time. Pure data: the physics system builds the
// world's shapes from them.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

class Rigidbody;

class Collider : public Component {
 public:
  bool is_trigger = false;
  Vec3 center{0};

  void visit_fields(FieldVisitor& v) override;
  // Switching a collider (or its object) on and off puts it in the scene's world and takes it
  // out; its overlaps end without leave events.
  void on_enable() override;
  void on_disable() override;
  // The rigid body that moves this collider: on its own object or the nearest ancestor.
  Rigidbody* attached_rigidbody() const;
  // The object carrying the attached body, or this collider's own object.
  GameObject& body_object() const;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1};
  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // the long axis: 0 x, 1 y, 2 z
  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
};

}  // namespace tr
