// roadgenerate: the generator of an endless road segment. The first body to enter its trigger
// makes the next segment at `addpos` from this one and switches the trigger off; each frame the
// segment `parentpos` is removed once the camera is more than 80 past it.
#pragma once

#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tr {

class roadgenerate : public Component {
 public:
  Ref<BoxCollider> coll;  // the trigger; off once the next segment is made
  TemplateRef road;       // the next segment, with a generator of its own
  Ref<Transform> parentpos;
  Vec3 addpos{0};

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void update() override;
  void on_trigger_enter(Collider& other) override;
};

}  // namespace tr
