// UiRenderer: draws the UI with GL after the 3D scene, in the same context: world-space labels
// first (depth-tested against the scene, not writing depth), then every canvas over the
// frame. The CPU work (layout, glyph layout, quads) is UiDrawList's; this uploads it into one
// vertex buffer and draws it with one draw call per list. It is the render module's, which
// holds every GL call: the ui module is components and CPU layout only.
#pragma once

#include <memory>

#include "platform/core/math.h"

namespace tr {

class Scene;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Compiles the shader and makes the buffers; needs the current GL context. False (logged)
  // if GL refuses. The font is baked at the first draw, where the assets folder is known.
  bool init();
  // `view` and `projection` are the main camera's; `view_size` is the game view's size in view
  // units (the caller has set the viewport to the view's pixels). Leaves blending and its function,
  // depth test, depth writes and function, and face culling as it found them; polygon offset off,
  // and no program, vertex array or 2D texture on unit 0 bound.
  void draw(Scene& scene, const Mat4& view, const Mat4& projection, Vec2 view_size);

 private:
  struct Gl;
  std::unique_ptr<Gl> gl_;
};

}  // namespace tr
