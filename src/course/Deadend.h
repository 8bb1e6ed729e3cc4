// Deadend: an invisible conveyor volume that carries knocked-down bodies (those on the
// loose-body layer) forward along the road, each physics step that they stay inside it.
// Its marker mesh is hidden at start.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class MeshRenderer;

class Deadend : public Component {
 public:
  Ref<MeshRenderer> MR;

  void visit_fields(FieldVisitor& v) override;
  void start() override;
  void on_trigger_stay(Collider& other) override;
};

}  // namespace tr
