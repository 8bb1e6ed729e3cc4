// RoadColor: makes a road's colour pulse each physics step between its own colour and red,
// with a period of pi seconds. Works on the renderer's own material copy, so roads sharing
// the material keep theirs.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class MeshRenderer;

class RoadColor : public Component {
 public:
  Ref<MeshRenderer> roadmap;
  ColorRGBA startcolor;  // fixed at start from the material copy

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void fixed_update() override;
};

}  // namespace tr
