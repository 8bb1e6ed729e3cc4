// balzam: the hair balm pickup, on a child of the pickup object. When the runner runs into it
// the hair grows by `adds` and the whole pickup goes; a missed balm goes once the camera has
// passed it (checked each physics step).
#pragma once

#include "common/road_object.h"
#include "platform/scene/component.h"

namespace tr {

class balzam : public Component, public RoadObject {
 public:
  float adds = 0.4f;  // added to the hair's target length; the level build shares 1.6 out

  void visit_fields(FieldVisitor& v) override;
  void fixed_update() override;
  void on_trigger_enter(Collider& other) override;
  RoadObjectView road_view() const override {
    return {.effect = RoadEffect::grows_hair, .meets_body = true};
  }

 private:
  // The pickup: the parent object, or this object when it stands alone.
  GameObject& pickup() const;
};

}  // namespace tr
