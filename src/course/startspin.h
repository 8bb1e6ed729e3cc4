// startspin: an invisible trigger on the course that puts the runner into a mode (the whirl,
// the boss strike). Every time the runner enters it sets the mode, the trigger's position and
// the spin angle on the runner. Its marker mesh is hidden at start.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class MeshRenderer;

class startspin : public Component {
 public:
  Ref<MeshRenderer> MR;
  int spinmode = 0;
  float angle = 0;  // degrees, given to the runner's spinangle

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void on_trigger_enter(Collider& other) override;
};

}  // namespace tr
