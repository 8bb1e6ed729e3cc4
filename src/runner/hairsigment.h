// hairsigment: one segment of the runner's hair chain. The chain root (hair) moves it; dryers
// set its wind. Its object carries the tag "Hair" and a collider that hazards detect.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

class hairsigment : public Component {
 public:
  Vec3 hairbonepos{0};  // simulated world position
  Vec3 wind{0};         // extra offset of the target, per unit of hair length

  void visit_fields(FieldVisitor& v) override;
  void start() override;
};

}  // namespace tr
