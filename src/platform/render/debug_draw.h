// Debug drawing of lines and wire spheres for design-time overlays. Components draw into the
// scene's list (RenderList::debug_draw) from their on_debug_draw hook; while the overlay is
// shown (F1 in the window) the renderer clears the list, collects it and draws it on top of the
// frame. Headless runs and tests call collect_debug_draw themselves.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace tr {

class Scene;

class DebugDraw {
 public:
  struct Line {
    Vec3 a, b;
    ColorRGBA color;
  };
  struct Sphere {
    Vec3 center;
    float radius;
    ColorRGBA color;
  };

  void set_color(const ColorRGBA& c) { color_ = c; }
  const ColorRGBA& color() const { return color_; }
  void line(const Vec3& a, const Vec3& b) { lines_.push_back({a, b, color_}); }
  void wire_sphere(const Vec3& center, float radius) {
    spheres_.push_back({center, radius, color_});
  }
  void clear() {
    lines_.clear();
    spheres_.clear();
  }
  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<Sphere>& spheres() const { return spheres_; }

 private:
  ColorRGBA color_{1, 1, 1, 1};
  std::vector<Line> lines_;
  std::vector<Sphere> spheres_;
};

// Calls on_debug_draw(out) of every live component of the scene's active objects, in tree
// order (roots in order, each object before its children).
void collect_debug_draw(Scene& scene, DebugDraw& out);

}  // namespace tr
