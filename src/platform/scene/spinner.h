// Spinner: turns its object at a steady rate each frame (coins, props, the title's hair).
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

class Spinner : public Component {
 public:
  Vec3 degrees_per_second{0, 90, 0};

  void visit_fields(FieldVisitor& v) override;
  void update() override;
};

}  // namespace tr
