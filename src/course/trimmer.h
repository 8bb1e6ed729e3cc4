// trimmer: a clipper sliding back and forth across the road. Each physics step, once the runner
// is near and running, it moves by `speed`, turning at the road edges; every hair segment that
// stays inside it is shaved a little. Removes itself once the camera has passed it.
#pragma once

#include "common/road_object.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tr {

class player;

class trimmer : public Component, public RoadObject {
 public:
  Vec3 speed{0};            // displacement per physics step; x flips at the road edges
  TemplateRef hairsigment;  // the loose hair piece thrown off by a shave
  Ref<player> PL;
  Ref<GameObject> GM;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void fixed_update() override;
  void on_trigger_stay(Collider& other) override;
  RoadObjectView road_view() const override;

  // Where it turns back at the road edges, compared in double precision.
  static constexpr double kEdge = 2.66;
};

}  // namespace tr
