// stoprandom: an invisible trigger that records `rand` in the game manager's stoprandom flag
// every time the runner enters it. Its marker mesh is hidden at start.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class MeshRenderer;

class stoprandom : public Component {
 public:
  Ref<MeshRenderer> MR;
  bool rand = false;

  void visit_fields(FieldVisitor& v) override;
  void start() override;
  void on_trigger_enter(Collider& other) override;

 private:
  Ref<GameObject> GM;
};

}  // namespace tr
