#include "platform/ui/ui_icons.h"

#include <algorithm>

namespace tr {

namespace {

ColorRGBA lighten(const ColorRGBA& c, float f) {
  return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}
ColorRGBA with_alpha(const ColorRGBA& c, float a) {
  return {c.r, c.g, c.b, a};
}

// The icons are drawn on a design square centred in the rectangle and scaled to fit it, so
// they keep their proportions in any rectangle. `extent` design units span the square.
struct Design {
  Vec2 center;
  float unit;
  Vec2 at(float x, float y) const { return center + Vec2(x, y) * unit; }
  Vec2 size(float x, float y) const { return Vec2(x, y) * unit; }
};

Design design_square(const Rect& r, float extent) {
  const Vec2 size = r.size();
  return {r.center(), std::min(std::abs(size.x), std::abs(size.y)) / extent};
}

void coin(QuadBatch& q, const Rect& rect, const ColorRGBA& c) {
  const Design d = design_square(rect, 100);
  const auto disc = [&](float x, float y, float r, const ColorRGBA& col) {
    q.box(d.at(x, y), d.size(r, r), r * d.unit, col);
  };
  disc(0, 0, 50, shade(c, 0.7f));        // rim
  disc(0, 1.5f, 42, c);                  // face, a little high so the rim reads as depth
  disc(0, 1.5f, 31, shade(c, 0.8f));     // engraved ring
  disc(0, 1.5f, 27, lighten(c, 0.08f));  // inner face
  q.box(d.at(0, 1.5f), d.size(5.5f, 16), 5.5f * d.unit, shade(c, 0.78f));  // the mark
  disc(-22, 22, 6, with_alpha(lighten(c, 0.75f), c.a * 0.8f));             // shine
}

void hand(QuadBatch& q, const Rect& rect, const ColorRGBA& c) {
  const Design d = design_square(rect, 112);
  struct Part {
    float x, y, hx, hy, r, angle;
  };
  // A hand pointing up with its index finger: palm, finger, three folded fingers, the thumb
  // leaning out to the left, and a cuff. Outlines first, so the parts merge into one shape.
  constexpr Part parts[] = {
      {4, -14, 27, 25, 14, 0},       // palm
      {-10, 18, 9.5f, 30, 9.5f, 0},  // index finger
      {8, 8, 8.5f, 12, 8.5f, 0},     // folded fingers
      {24, 5, 8.5f, 11, 8.5f, 0},   {38, -1, 8, 10, 8, 0}, {-26, -12, 8, 16, 8, 0.6f},  // thumb
      {6, -43, 23, 7, 4, 0},                                                            // cuff
  };
  const float outline = 4;
  const ColorRGBA edge{0, 0, 0, c.a * 0.45f};
  for (const Part& p : parts)
    q.box(d.at(p.x, p.y), d.size(p.hx + outline, p.hy + outline), (p.r + outline) * d.unit, edge,
          p.angle);
  for (const Part& p : parts)
    q.box(d.at(p.x, p.y), d.size(p.hx, p.hy), p.r * d.unit, c, p.angle);
  // Creases between the folded fingers.
  const ColorRGBA crease = shade(c, 0.8f);
  q.box(d.at(16, 4), d.size(0.9f, 8), 0.9f * d.unit, crease);
  q.box(d.at(31, 0), d.size(0.9f, 7), 0.9f * d.unit, crease);
}

void arrow(QuadBatch& q, const Rect& rect, const ColorRGBA& c) {
  const Vec2 half = glm::abs(rect.size()) * 0.5f;
  q.double_arrow(rect.center(), half, std::min(half.y * 1.6f, half.x * 0.7f), c);
}

}  // namespace

void draw_image(QuadBatch& q, ImageShape shape, const Rect& rect, const ColorRGBA& color,
                float corner_radius) {
  const Vec2 half = rect.size() * 0.5f;
  if (!(half.x > 0 && half.y > 0)) return;
  switch (shape) {
    case ImageShape::rect:
      q.box(rect.center(), half, 0, color);
      break;
    case ImageShape::rounded:
      q.box(rect.center(), half, corner_radius, color);
      break;
    case ImageShape::circle: {
      // A unit circle stretched to the rectangle: an ellipse when it is not square.
      const float r = std::min(half.x, half.y);
      q.box(rect.center(), Vec2(r), r, color, 0, half / r);
      break;
    }
    case ImageShape::coin:
      coin(q, rect, color);
      break;
    case ImageShape::hand:
      hand(q, rect, color);
      break;
    case ImageShape::arrow:
      arrow(q, rect, color);
      break;
  }
}

}  // namespace tr
