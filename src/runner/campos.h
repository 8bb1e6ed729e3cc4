// campos: places the main camera each physics step at its recorded offset from a target,
// following sideways motion at 40 %.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class campos : public Component {
 public:
  Ref<Transform> target;
  Vec3 len{0};

  void visit_fields(FieldVisitor& v) override;
  void start() override;
  void fixed_update() override;

  void lenget();
};

}  // namespace tr
