#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/engine.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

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
  if (!(field_of_view > 1 && field_of_view < 179))
    errors.add("field_of_view", "must be 1-179 degrees");
  if (!(near_clip > 0 && far_clip > near_clip))
    errors.add("far_clip", "must be beyond near_clip > 0");
  if (rendering_path < 0 || rendering_path > 2)
    errors.add("rendering_path", "must be 0 (forward), 1 (vertex lit) or 2 (deferred)");
}

RenderingPath Camera::actual_rendering_path() const {
  return static_cast<RenderingPath>(rendering_path);
}

Vec2 Camera::viewport_size() const {
  const AppServices& s = engine().services();
  return Vec2(static_cast<float>(s.screen_width()), static_cast<float>(s.screen_height()));
}

Mat4 Camera::view_matrix() const {
  // The camera looks along its forward axis (+z); view space looks down -z.
  const Vec3 eye = transform().position();
  const Rotation r = transform().rotation();
  return glm::lookAt(eye, eye + r * Vec3(0, 0, 1), r * Vec3(0, 1, 0));
}

Mat4 Camera::projection_matrix() const {
  const Vec2 size = viewport_size();
  const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  return glm::perspective(glm::radians(field_of_view), aspect, near_clip, far_clip);
}

Ray Camera::screen_point_to_ray(const Vec3& screen_point) const {
  const Vec2 size = viewport_size();
  const float ndc_x = size.x > 0 ? screen_point.x / size.x * 2 - 1 : 0;
  const float ndc_y = size.y > 0 ? screen_point.y / size.y * 2 - 1 : 0;
  const Mat4 inv = glm::inverse(projection_matrix() * view_matrix());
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
  if (clip.w == 0) return Vec3(0);
  const Vec3 ndc = Vec3(clip) / clip.w;
  return Vec3((ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, clip.w);
}

}  // namespace tr
