// Renderer: draws a scene with OpenGL (3.3 core on the desktop; the shaders need only another
// version line for GLES 3.0 and WebGL 2). Owned by a window back-end, made after its GL context
// is current and destroyed before it; render() runs once per frame after the frame's update.
// A frame: bars around the game view, the sky (fog) colour, opaque meshes in instanced batches,
// blob shadows, transparent meshes far to near, particles, the debug overlay when shown, and
// last the screen UI. The UI is drawn with the viewport and scissor on the game view, depth
// test and face culling off and alpha blending on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/viewport.h"

namespace tr {

class Scene;
class UiRenderer;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the buffers, its own and the UI's; false with a message if
  // the context cannot.
  bool init(std::string& error);

  // Draws `scene` into `view` of a drawable of the given size, advancing its particles by
  // `frame_seconds`.
  void render(Scene& scene, int drawable_width, int drawable_height, const ViewRect& view,
              float frame_seconds);

  // Waits until the GL has finished drawing, so that timings count only what render() costs.
  void finish() const;

  // Reads `view` back from the frame just drawn (before it is shown): RGBA rows, top first.
  bool read_pixels(const ViewRect& view, std::vector<std::uint8_t>& rgba) const;

  bool debug_overlay() const { return debug_overlay_; }
  void set_debug_overlay(bool shown) { debug_overlay_ = shown; }

  const DrawList& draw_list() const { return list_; }

 private:
  struct Gpu;  // the GL objects
  void draw_meshes(const FrameSettings& s, const Mat4& view_projection, const Vec3& eye,
                   bool transparent);
  void draw_blobs(const FrameSettings& s, const Mat4& view_projection, const Vec3& eye);
  void draw_particles(const FrameSettings& s, const Mat4& view_projection, const Vec3& eye,
                      const Vec3& right, const Vec3& up);
  void draw_lines(const Mat4& view_projection);

  std::unique_ptr<Gpu> gpu_;
  std::unique_ptr<UiRenderer> ui_;
  DrawList list_;
  bool debug_overlay_ = false;
};

}  // namespace tr
