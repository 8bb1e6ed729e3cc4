// scissors: a cutter standing on the road. Every hair segment that enters its cutting volume
// `hit` shortens the hair and throws off loose pieces; its animation switches `hit` on and off
// (oncollider / offcollider). Removes itself each frame once fallen or passed by the camera.
#pragma once

#include "common/road_object.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tr {

class scissors : public Component, public RoadObject {
 public:
  Ref<BoxCollider> hit;
  TemplateRef hairsigment;  // the loose hair piece thrown off by a cut
  Ref<GameObject> GM;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void update() override;
  void on_trigger_enter(Collider& other) override;
  RoadObjectView road_view() const override { return {.effect = RoadEffect::cuts_hair}; }

  // Called by the scissors' animation: the blades cut only while `hit` is on.
  void oncollider();
  void offcollider();
};

}  // namespace tr
