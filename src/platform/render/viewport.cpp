/*
 * Works out where the game view lies in a drawable, how many view units it spans, and how window
 * points and the field of view follow from that. fit_view() picks the pixel rectangle, through
 * letterbox() when the shape is out of range, and view_units() sizes it; window_to_view() then
 * uses the result for pointers. Shapes are compared by cross-multiplying in 64-bit integers, so no
 * rounding decides a case.
 */
#include "platform/render/viewport.h"

#include <cmath>

namespace tr {

namespace {
// The shapes the view fills whole: a tablet's 3:4 to the tallest phones' 9:21.
constexpr long long kWidestW = 3, kWidestH = 4;
constexpr long long kTallestW = 9, kTallestH = 21;
constexpr double kReferenceAspect = 9.0 / 16.0;

// Adds half the divisor before dividing, so halves round up: 7 * 1 / 2 gives 16 / 4 = 4. Holds for
// a * b not negative and c positive.
long long rounded_ratio(long long a, long long b, long long c) {  // a * b / c to the nearest
  return (2 * a * b + c) / (2 * c);
}
}  // namespace

// At 3:4, a 1920 x 1080 drawable gives 810 x 1080 at x = 555. An odd leftover pixel goes to the
// right or top bar.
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

// The tighter side gets its reference size and the other grows: 1080 x 2400 pixels give 720 x 1600
// units, 1536 x 2048 give 960 x 1280.
void view_units(int pixel_width, int pixel_height, int& width, int& height) {
  width = height = 0;
  if (pixel_width <= 0 || pixel_height <= 0) return;
  const long long w = pixel_width, h = pixel_height;
  if (w * kReferenceViewHeight <= h * kReferenceViewWidth) {  // as tall as 9:16 or taller
    width = kReferenceViewWidth;
    height = static_cast<int>(rounded_ratio(h, kReferenceViewWidth, w));
  } else {
    height = kReferenceViewHeight;
    width = static_cast<int>(rounded_ratio(w, kReferenceViewHeight, h));
  }
}

ViewFit fit_view(int drawable_width, int drawable_height) {
  if (drawable_width <= 0 || drawable_height <= 0) return {};
  const long long w = drawable_width, h = drawable_height;
  ViewFit fit;
  if (w * kWidestH > h * kWidestW)
    fit.pixels = letterbox(drawable_width, drawable_height, kWidestW, kWidestH);
  else if (w * kTallestH < h * kTallestW)
    fit.pixels = letterbox(drawable_width, drawable_height, kTallestW, kTallestH);
  else
    fit.pixels = {0, 0, drawable_width, drawable_height};
  view_units(fit.pixels.width, fit.pixels.height, fit.width, fit.height);
  return fit;
}

Vec2 window_to_view(const Vec2& window_fraction, int drawable_width, int drawable_height,
                    const ViewFit& view) {
  // A negative point, which view_contains() rejects.
  if (view.empty()) return Vec2(-1);
  const float px = window_fraction.x * static_cast<float>(drawable_width);
  // Window fractions count down from the top and view units up from the bottom, so y is flipped
  // before the bar's offset is taken off.
  const float py = (1 - window_fraction.y) * static_cast<float>(drawable_height);
  const float kx = static_cast<float>(view.width) / static_cast<float>(view.pixels.width);
  const float ky = static_cast<float>(view.height) / static_cast<float>(view.pixels.height);
  return Vec2((px - static_cast<float>(view.pixels.x)) * kx,
              (py - static_cast<float>(view.pixels.y)) * ky);
}

bool view_contains(const ViewFit& view, const Vec2& p) {
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(view.width) &&
         p.y <= static_cast<float>(view.height);
}

float vertical_field_of_view(float reference_degrees, float aspect) {
  // The 9:16 view is the content's own: its field stays exactly as written.
  if (!(aspect > 0) || aspect == static_cast<float>(kReferenceAspect)) return reference_degrees;
  // For 60 degrees at 9:21: tan 30 * 0.5625 is 0.325, divided by 0.4286 is 0.758, which gives
  // about 74.3 degrees.
  const double half = static_cast<double>(reference_degrees) * M_PI / 360.0;
  const double wide = std::tan(half) * kReferenceAspect;  // tan of half the horizontal field
  return static_cast<float>(2.0 * std::atan(wide / aspect) * 180.0 / M_PI);
}

}  // namespace tr
