/*
 * Fills an empty camera reference in awake, then in start asks that camera which path it really
 * renders with before requesting depth, so awake has to run first.
 */
#include "app/CameraDepthRenderActive.h"

#include "platform/render/camera.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace tr {

void CameraDepthRenderActive::visit_fields(FieldVisitor& v) {
  v.field("camera", camera);
}

void CameraDepthRenderActive::validate(ContentErrors& errors) const {
  if (!camera && !game_object().get_component<Camera>())
    errors.add("camera", "is empty and this object has no Camera to take");
}

void CameraDepthRenderActive::awake() {
  if (!camera) camera = Ref<Camera>(game_object().get_component<Camera>());
}

void CameraDepthRenderActive::start() {
  if (!camera) return;
  const RenderingPath path = camera->actual_rendering_path();
  // The mode is assigned rather than merged, so on these two paths it replaces whatever mode was
  // set before.
  if (path == RenderingPath::forward || path == RenderingPath::vertex_lit)
    camera->depth_texture_mode = static_cast<int>(DepthTextureMode::depth);
}

}  // namespace tr
