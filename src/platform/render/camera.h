// Camera: a perspective view of the scene along its object's forward axis (+Z), with its right
// axis (+X) to the right of the screen. The camera tagged "MainCamera" is the one drawn (else
// the first live camera); it clears to clear_color where no sky is set. Screen points are pixels
// of the game view (origin bottom-left), as touch positions are.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

enum class RenderingPath { forward = 0, vertex_lit = 1, deferred = 2 };
enum class DepthTextureMode { none = 0, depth = 1 };

class Camera : public Component {
 public:
  float field_of_view = 60;  // vertical, degrees, at 9:16 (other shapes keep its horizontal field)
  float near_clip = 0.3f;
  float far_clip = 400;
  ColorRGBA clear_color{0, 0.53f, 1, 1};
  // The path asked for; the renderer draws forward whatever is asked and reports it here.
  int rendering_path = 0;
  int depth_texture_mode = 0;
  // A jolt of the drawn view alone (screen shake), in the camera's own axes: the renderer moves
  // its eye by it, while the transform, rays and screen points stay as play left them.
  Vec3 view_jolt{0};

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void on_enable() override;
  void on_disable() override;

  RenderingPath actual_rendering_path() const;
  // The view size in pixels; defaults to the game view of the application services.
  Vec2 viewport_size() const;
  Mat4 view_matrix() const;
  // The view of a camera placed at `eye` with rotation `r` (where it is drawn from).
  static Mat4 view_matrix(const Vec3& eye, const Rotation& r);
  Mat4 projection_matrix() const;
  // The ray from the camera through screen pixel (x, y); z is ignored.
  Ray screen_point_to_ray(const Vec3& screen_point) const;
  // Where a world point lands on screen, in pixels (z: distance along the view).
  Vec3 world_to_screen_point(const Vec3& world) const;

  int& render_slot() { return render_slot_; }  // for the RenderList

 private:
  int render_slot_ = -1;
};

}  // namespace tr
