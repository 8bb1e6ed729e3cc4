// CameraDepthRenderActive: at start, switches on the depth texture of a camera that renders in
// the forward or per-vertex path; a deferred camera is left alone. An empty `camera` takes the
// Camera on the same object when the scene is loaded.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Camera;

class CameraDepthRenderActive : public Component {
 public:
  Ref<Camera> camera;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void awake() override;
  void start() override;
};

}  // namespace tr
