// The game view inside a window or a page: it fills every portrait screen from 3:4 to 9:21
// (bars only beyond those shapes), measured in view units in which the 720 x 1280 layout of the
// content always fits; the field of view it sees; and the conversion of window points into view
// units. Used by the window back-ends each time the drawable changes size and for every pointer.
#pragma once

#include "platform/core/math.h"

namespace tr {

// The shape the content is laid out for, in view units.
constexpr int kReferenceViewWidth = 720;
constexpr int kReferenceViewHeight = 1280;

// A rectangle of drawable pixels, origin bottom-left (as GL viewports are).
struct ViewRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// The centred rectangle of aspect aspect_w:aspect_h that fills the drawable's width or height.
// A drawable with no area (a minimised window) gives an empty rectangle.
ViewRect letterbox(int drawable_width, int drawable_height, int aspect_w = 9, int aspect_h = 16);

// Where the game view lies in a drawable and how big it is in view units.
struct ViewFit {
  ViewRect pixels;  // the part of the drawable drawn into
  int width = 0;    // view units: at least 720 x 1280, with the shape of `pixels`
  int height = 0;
  bool empty() const { return pixels.empty(); }
  friend bool operator==(const ViewFit&, const ViewFit&) = default;
};

// The whole drawable when its shape is portrait from 3:4 to 9:21; else the largest centred
// rectangle of the nearer of those shapes, with bars around it.
ViewFit fit_view(int drawable_width, int drawable_height);

// The view units of a view `pixel_width` x `pixel_height` pixels: the reference layout scaled
// to fit inside it, and as many units again as the screen has beyond it.
void view_units(int pixel_width, int pixel_height, int& width, int& height);

// A window point given as fractions of the window (0..1, from the top-left) in view units
// (origin bottom-left). Points in the bars lie outside 0..view size.
Vec2 window_to_view(const Vec2& window_fraction, int drawable_width, int drawable_height,
                    const ViewFit& view);
bool view_contains(const ViewFit& view, const Vec2& view_point);

// The vertical field of view, in degrees, for a view of aspect width/height. `reference_degrees`
// is the vertical field at 9:16; other shapes keep the horizontal field it gives there, so a
// share of the screen's width covers the same ground on every screen (a taller screen sees more
// sky and road, a wider one a little less of both).
float vertical_field_of_view(float reference_degrees, float aspect);

}  // namespace tr
