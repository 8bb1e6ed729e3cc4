// The UI's vertex list and the quads it is made of: glyphs sampled from the font atlas, and
// boxes and arrows drawn from their signed distance in the fragment shader, so edges stay
// smooth at any scale. Built on the CPU by the draw list; the GL side only uploads it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace tr {

enum class UiPrimitive { glyph = 0, box = 1, double_arrow = 2 };

struct UiVertex {
  Vec3 position;  // view pixels (screen UI) or world units (world-space labels)
  Vec2 local;     // glyph: atlas uv; shapes: the shape's own coordinates
  // x: the primitive; glyph: y = outline width in atlas pixels; box: y, z = half size,
  // w = corner radius; double arrow (along x): y, z = half size, w = length of each head.
  Vec4 shape;
  std::uint32_t color;    // RGBA8, red in the low byte
  std::uint32_t outline;  // glyph outline colour, RGBA8
};

std::uint32_t pack_color(const ColorRGBA& c);
ColorRGBA shade(const ColorRGBA& c, float f);  // rgb times f, alpha kept

// Where 2D pixel coordinates land in the vertex list: origin + x * px + y * py.
struct Placement {
  Vec3 origin{0};
  Vec3 px{1, 0, 0};
  Vec3 py{0, 1, 0};
  Vec3 map(const Vec2& p) const { return origin + px * p.x + py * p.y; }
};

// Appends quads (four vertices each, corners in the order min-min, max-min, max-max, min-max).
class QuadBatch {
 public:
  explicit QuadBatch(std::vector<UiVertex>& out) : out_(out) {}

  Placement placement;

  // A rounded box: `center` and `half` in pixels, turned by `angle` radians; `stretch` scales
  // the shape's x and y after that (an ellipse is a circle stretched).
  void box(Vec2 center, Vec2 half, float radius, const ColorRGBA& color, float angle = 0,
           Vec2 stretch = Vec2(1));
  // A left-right double arrow filling `half` (one shape, so a translucent colour shows no
  // seams): a head of length `head` at each end, joined by a bar a third of its height.
  void double_arrow(Vec2 center, Vec2 half, float head, const ColorRGBA& color);
  // A glyph quad in pixels with its atlas rectangle (uv_min.y at the top edge) and its fill
  // and outline colours packed.
  void glyph(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, std::uint32_t color,
             std::uint32_t outline, float outline_atlas_px);

 private:
  void shape_quad(UiPrimitive kind, Vec2 center, Vec2 half, float radius, const ColorRGBA& color,
                  float angle, Vec2 stretch);
  std::vector<UiVertex>& out_;
};

}  // namespace tr
