// copyposition: makes its object follow a target along chosen axes, with or without the
// offset it had at start.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class copyposition : public Component {
 public:
  Ref<Transform> target;
  bool X = false;
  bool Y = false;
  bool Z = false;
  bool prest = false;

  void visit_fields(FieldVisitor& v) override;
  void start() override;
  void fixed_update() override;

 private:
  Vec3 len{0};
};

}  // namespace tr
