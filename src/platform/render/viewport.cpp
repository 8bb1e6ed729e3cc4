#include "platform/render/viewport.h"

#include <cmath>

namespace tr {

ViewRect letterbox(int drawable_width, int drawable_height, int aspect_w, int aspect_h) {
  if (drawable_width <= 0 || drawable_height <= 0 || aspect_w <= 0 || aspect_h <= 0) return {};
  ViewRect r;
  const long long w = drawable_width, h = drawable_height;
  if (w * aspect_h > h * aspect_w) {  // wider than the game: bars left and right
    r.height = drawable_height;
    r.width = static_cast<int>(std::lround(static_cast<double>(h) * aspect_w / aspect_h));
  } else {  // taller: bars above and below
    r.width = drawable_width;
    r.height = static_cast<int>(std::lround(static_cast<double>(w) * aspect_h / aspect_w));
  }
  r.x = (drawable_width - r.width) / 2;
  r.y = (drawable_height - r.height) / 2;
  return r;
}

Vec2 window_to_view(const Vec2& window_fraction, int drawable_width, int drawable_height,
                    const ViewRect& view) {
  const float px = window_fraction.x * static_cast<float>(drawable_width);
  const float py = (1 - window_fraction.y) * static_cast<float>(drawable_height);
  return Vec2(px - static_cast<float>(view.x), py - static_cast<float>(view.y));
}

bool view_contains(const ViewRect& view, const Vec2& p) {
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(view.width) &&
         p.y <= static_cast<float>(view.height);
}

}  // namespace tr
