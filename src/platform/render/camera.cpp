/*
 * Turns a camera's transform and lens settings into the matrices and conversions that drawing and
 * screen picking need. While enabled, the component stays registered in the scene's RenderList.
 * The view matrix depends on position and rotation alone, the projection on field of view, clip
 * planes and the current screen size. Both screen conversions multiply the two afresh on each
 * call, so they follow a moved camera or a resized view at once.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_list.h"
#include "platform/render/viewport.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_context.h"

namespace tr {

void Camera::visit_fields(FieldVisitor& v) {
  v.field("field_of_view", field_of_view);
  v.field("near_clip", near_clip);
  v.field("far_clip", far_clip);
  v.field("clear_color", clear_color);
  v.field("rendering_path", rendering_path);
  v.field("depth_texture_mode", depth_texture_mode);
}

void Camera::validate(ContentErrors& errors) const {
  // The range is negated as a whole so that NaN, which fails each comparison, is refused too.
  if (!(field_of_view > 1 && field_of_view < 179))
    errors.add("field_of_view", "must be 1-179 degrees");
  if (!(near_clip > 0 && far_clip > near_clip))
    errors.add("far_clip", "must be beyond near_clip > 0");
  if (rendering_path < 0 || rendering_path > 2)
    errors.add("rendering_path", "must be 0 (forward), 1 (vertex lit) or 2 (deferred)");
}

void Camera::on_enable() {
  scene().system<RenderList>().add(*this);
}

void Camera::on_disable() {
  scene().system<RenderList>().remove(*this);
}

RenderingPath Camera::actual_rendering_path() const {
  return static_cast<RenderingPath>(rendering_path);
}

Vec2 Camera::viewport_size() const {
  return context().screen_size();
}

Mat4 Camera::view_matrix() const {
  return view_matrix(transform().position(), transform().rotation());
}

Mat4 Camera::view_matrix(const Vec3& eye, const Rotation& r) {
  // View space has x to the right, y up and looks down -z. Content puts the camera's right
  // (+X) on the right of the screen while it looks along +Z, so the view axes are right, up and
  // backward: a mirror of the world, which is why the renderer takes clockwise faces as front.
  const Vec3 right = r * Vec3(1, 0, 0);
  const Vec3 up = r * Vec3(0, 1, 0);
  const Vec3 back = r * Vec3(0, 0, -1);
  Mat4 view(1);
  for (int i = 0; i < 3; ++i) {
    view[i][0] = right[i];
    view[i][1] = up[i];
    view[i][2] = back[i];
  }
  // Each axis fills one row (glm indexes the column first), so the translation is minus the eye's
  // position along that axis. An unrotated eye at (0, 0, -10) gives the world origin view z = -10:
  // ten units ahead.
  view[3][0] = -glm::dot(right, eye);
  view[3][1] = -glm::dot(up, eye);
  view[3][2] = -glm::dot(back, eye);
  return view;
}

Mat4 Camera::projection_matrix() const {
  const Vec2 size = viewport_size();
  const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  return glm::perspective(glm::radians(vertical_field_of_view(field_of_view, aspect)), aspect,
                          near_clip, far_clip);
}

Ray Camera::screen_point_to_ray(const Vec3& screen_point) const {
  const Vec2 size = viewport_size();
  const float ndc_x = size.x > 0 ? screen_point.x / size.x * 2 - 1 : 0;
  const float ndc_y = size.y > 0 ? screen_point.y / size.y * 2 - 1 : 0;
  const Mat4 inv = glm::inverse(projection_matrix() * view_matrix());
  // Pixel x 270 of 1080 becomes -0.5. Depths -1 and 1 are the near and far planes, so the ray
  // starts on the near plane, not at the eye.
  Vec4 near_p = inv * Vec4(ndc_x, ndc_y, -1, 1);
  Vec4 far_p = inv * Vec4(ndc_x, ndc_y, 1, 1);
  near_p /= near_p.w;
  far_p /= far_p.w;
  Ray ray;
  ray.origin = Vec3(near_p);
  ray.direction = normalized_or_zero(Vec3(far_p) - Vec3(near_p));
  return ray;
}

Vec3 Camera::world_to_screen_point(const Vec3& world) const {
  const Vec2 size = viewport_size();
  const Vec4 clip = projection_matrix() * view_matrix() * Vec4(world, 1);
  // w is the distance along the view: zero in the eye's own plane, where no division is possible,
  // and negative behind it, where x and y come out mirrored. Callers must check z > 0.
  if (clip.w == 0) return Vec3(0);
  const Vec3 ndc = Vec3(clip) / clip.w;
  return Vec3((ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, clip.w);
}

}  // namespace tr
