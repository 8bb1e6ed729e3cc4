// The game view inside a window: the largest 9:16 rectangle centred in the drawable area, with
// bars outside it, and the conversion of window points into game-view pixels. Used by the
// window back-ends each time the window changes size and for every pointer event.
#pragma once

#include "platform/core/math.h"

namespace tr {

// A rectangle of drawable pixels, origin bottom-left (as GL viewports are).
struct ViewRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The centred rectangle of aspect aspect_w:aspect_h that fills the drawable's width or height.
// A drawable with no area (a minimised window) gives an empty rectangle.
ViewRect letterbox(int drawable_width, int drawable_height, int aspect_w = 9, int aspect_h = 16);

// A window point given as fractions of the window (0..1, from the top-left) in game-view pixels
// (origin bottom-left). Points in the bars lie outside 0..view size.
Vec2 window_to_view(const Vec2& window_fraction, int drawable_width, int drawable_height,
                    const ViewRect& view);
bool view_contains(const ViewRect& view, const Vec2& view_point);

}  // namespace tr
