/*
 * Turns each shape or glyph into four vertices and appends them to the vector the batch refers to.
 * Shapes go through shape_quad, which turns, stretches and offsets the corners before the current
 * placement maps them; glyph corners are only mapped. Set placement before adding a quad, since it
 * is applied at once and not stored with the vertices.
 */
#include "platform/ui/ui_quads.h"

#include <algorithm>
#include <cmath>

namespace tr {

namespace {
std::uint32_t to_byte(float v) {
  return static_cast<std::uint32_t>(clamp01(v) * 255.0f + 0.5f);
}
// Room around a shape, in pixels, for its anti-aliased edge.
constexpr float kEdgeRoom = 1.5f;
}  // namespace

std::uint32_t pack_color(const ColorRGBA& c) {
  return to_byte(c.r) | (to_byte(c.g) << 8) | (to_byte(c.b) << 16) | (to_byte(c.a) << 24);
}

ColorRGBA shade(const ColorRGBA& c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

void QuadBatch::box(Vec2 center, Vec2 half, float radius, const ColorRGBA& color, float angle,
                    Vec2 stretch) {
  shape_quad(UiPrimitive::box, center, half, radius, color, angle, stretch);
}

void QuadBatch::double_arrow(Vec2 center, Vec2 half, float head, const ColorRGBA& color) {
  // Each head stops at half the full width, so the two can meet but not overlap.
  shape_quad(UiPrimitive::double_arrow, center, half, std::min(head, half.x), color, 0, Vec2(1));
}

void QuadBatch::shape_quad(UiPrimitive kind, Vec2 center, Vec2 half, float radius,
                           const ColorRGBA& color, float angle, Vec2 stretch) {
  if (!(half.x > 0 && half.y > 0) || color.a <= 0) return;
  const float smallest = std::max(std::min(std::abs(stretch.x), std::abs(stretch.y)), 1e-3f);
  // The margin is divided by the smaller stretch because stretching shrinks it: at 0.5, 3 units
  // become 1.5 pixels. The floor on the stretch avoids dividing by zero.
  const Vec2 room = half + Vec2(kEdgeRoom / smallest);
  const float c = std::cos(angle), s = std::sin(angle);
  const auto to_pixels = [&](Vec2 l) {
    const Vec2 turned(l.x * c - l.y * s, l.x * s + l.y * c);
    return center + turned * stretch;
  };
  // A box's corners cannot be rounder than half its side; other shapes take `radius` as is.
  const float w = kind == UiPrimitive::box ? std::min(radius, std::min(half.x, half.y)) : radius;
  const Vec4 shape(static_cast<float>(kind), half.x, half.y, std::max(w, 0.0f));
  const std::uint32_t rgba = pack_color(color);
  for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
    // The local coordinate stays unturned and unstretched, matching the half size in shape.
    const Vec2 l = corner * room;
    out_.push_back({placement.map(to_pixels(l)), l, shape, rgba, 0});
  }
}

void QuadBatch::glyph(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, std::uint32_t rgba,
                      std::uint32_t edge, float outline_atlas_px) {
  const Vec4 shape(static_cast<float>(UiPrimitive::glyph), outline_atlas_px, 0, 0);
  // Positions run upward but uv_min.y is the top edge, so the bottom corners take uv_max.y.
  out_.push_back({placement.map(min), Vec2(uv_min.x, uv_max.y), shape, rgba, edge});
  out_.push_back({placement.map(Vec2(max.x, min.y)), uv_max, shape, rgba, edge});
  out_.push_back({placement.map(max), Vec2(uv_max.x, uv_min.y), shape, rgba, edge});
  out_.push_back({placement.map(Vec2(min.x, max.y)), uv_min, shape, rgba, edge});
}

}  // namespace tr
