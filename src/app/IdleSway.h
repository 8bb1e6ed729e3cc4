// IdleSway: keeps a waiting figure alive, the title's runner: it turns the figure a little to
// either side and lets its model rise and sink as if breathing, around the placement the scene
// gave them. For scenes without play only; called every frame.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class IdleSway : public Component {
 public:
  Ref<Transform> figure;      // what turns
  Ref<Transform> model;       // the part of it that breathes
  float turn_degrees = 10;    // either side of the placed heading
  float turn_seconds = 3.2f;  // one turn there and back
  float breath = 0.035f;      // how far the model rises
  float breath_seconds = 1.6f;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void update() override;

 private:
  Rotation heading_;
  Vec3 model_at_{0};
};

}  // namespace tr
