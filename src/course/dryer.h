// dryer: a hair dryer at the road side blowing along its own right direction. Each physics step,
// once the runner is near and running, it glides back along the road; it pushes the runner,
// stickmen and loose hair pieces inside its volume and bends the runner's hair segments there.
#pragma once

#include "common/road_object.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class player;

class dryer : public Component, public RoadObject {
 public:
  float amplitude = 0;  // how far back along the road (-Z) it drifts from where it started
  Ref<player> PL;

  void visit_fields(FieldVisitor& v) override;
  void start() override;
  void fixed_update() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_stay(Collider& other) override;
  void on_trigger_exit(Collider& other) override;
  // Blows along its right, as deep along the road as its trigger volume.
  RoadObjectView road_view() const override;

 private:
  Vec3 startpos{0};
};

}  // namespace tr
