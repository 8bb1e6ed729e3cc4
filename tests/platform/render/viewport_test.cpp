// The game view fills every portrait drawable from 3:4 to 9:21 (bars only beyond), is measured in
// view units in which the 720 x 1280 layout always fits, maps pointer positions into those
// units with the origin bottom-left, and keeps the horizontal field of view of 9:16.
#include "platform/render/viewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tr {
namespace {

TEST(Viewport, LetterboxKeepsTheShapeCentred) {
  struct Case {
    int w, h;
    ViewRect expected;
  } cases[] = {
      {720, 1280, {0, 0, 720, 1280}},     // the default window: no bars
      {1280, 720, {437, 0, 405, 720}},    // landscape: bars left and right
      {720, 1600, {0, 160, 720, 1280}},   // taller: bars above and below
      {1001, 1000, {219, 0, 563, 1000}},  // odd sizes round to the nearest pixel
      {0, 0, {}},                         // minimised
      {800, 0, {}},
  };
  for (const Case& c : cases) {
    const ViewRect r = letterbox(c.w, c.h);
    EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.width
                             << "x" << r.height;
  }
}

TEST(Viewport, PortraitScreensAreFilledAndLayoutUnitsAlwaysHoldTheReference) {
  struct Case {
    int w, h;
    ViewFit expected;
    const char* what;
  } cases[] = {
      {720, 1280, {{0, 0, 720, 1280}, 720, 1280}, "9:16 at its own size"},
      {1440, 2560, {{0, 0, 1440, 2560}, 720, 1280}, "9:16 at high DPI: the same units"},
      {576, 1024, {{0, 0, 576, 1024}, 720, 1280}, "9:16 shrunk to a desktop's height"},
      {1170, 2532, {{0, 0, 1170, 2532}, 720, 1558}, "a 19.5:9 phone: taller, not barred"},
      {1080, 2520, {{0, 0, 1080, 2520}, 720, 1680}, "exactly 9:21"},
      {1536, 2048, {{0, 0, 1536, 2048}, 960, 1280}, "3:4 tablet: wider"},
      {1280, 720, {{370, 0, 540, 720}, 960, 1280}, "landscape: 3:4 with bars at the sides"},
      {720, 2000, {{0, 160, 720, 1680}, 720, 1680}, "taller than 9:21: bars above and below"},
      {0, 0, {}, "minimised"},
      {800, 0, {}, "no height"},
  };
  for (const Case& c : cases) {
    const ViewFit f = fit_view(c.w, c.h);
    EXPECT_EQ(f, c.expected) << c.what << ": " << f.pixels.x << "," << f.pixels.y << " "
                             << f.pixels.width << "x" << f.pixels.height << " = " << f.width << "x"
                             << f.height << " units";
    if (f.empty()) continue;
    EXPECT_GE(f.width, kReferenceViewWidth) << c.what;
    EXPECT_GE(f.height, kReferenceViewHeight) << c.what;
    // Units are square: the view's shape is the pixels' shape to within a unit's rounding.
    EXPECT_NEAR(static_cast<double>(f.width) / f.height,
                static_cast<double>(f.pixels.width) / f.pixels.height, 1.0 / f.height)
        << c.what;
  }
}

TEST(Viewport, WindowPointsBecomeViewUnitsFromTheBottomLeft) {
  // A 19.5:9 phone at 3 device pixels a point: 720 x 1558 units over 1170 x 2532 pixels.
  const ViewFit phone = fit_view(1170, 2532);
  EXPECT_EQ(window_to_view(Vec2(0.25f, 0.5f), 1170, 2532, phone), Vec2(180, 779));
  const Vec2 top_right = window_to_view(Vec2(1, 0), 1170, 2532, phone);
  EXPECT_NEAR(top_right.x, 720, 1e-3f);
  EXPECT_NEAR(top_right.y, 1558, 1e-3f);
  EXPECT_TRUE(view_contains(phone, top_right));

  const ViewFit wide = fit_view(1280, 720);  // 540 x 720 pixels at x 370, 960 x 1280 units
  const Vec2 bottom_left = window_to_view(Vec2(370.0f / 1280, 1), 1280, 720, wide);
  EXPECT_NEAR(bottom_left.x, 0, 1e-3f);
  EXPECT_NEAR(bottom_left.y, 0, 1e-3f);
  EXPECT_EQ(window_to_view(Vec2(0.5f, 0.5f), 1280, 720, wide), Vec2(480, 640));
  const Vec2 bar = window_to_view(Vec2(0.1f, 0.5f), 1280, 720, wide);
  EXPECT_LT(bar.x, 0);
  EXPECT_FALSE(view_contains(wide, bar));
  EXPECT_FALSE(view_contains(ViewFit{}, window_to_view(Vec2(0.5f), 0, 0, ViewFit{})));
}

TEST(Viewport, EveryShapeKeepsTheHorizontalFieldOfNineBySixteen) {
  EXPECT_EQ(vertical_field_of_view(60, 720.0f / 1280.0f), 60.0f) << "9:16 as written, exactly";
  const double wide = std::tan(M_PI / 6) * 9 / 16;  // tan of half the 9:16 horizontal field
  float previous = 0;
  for (const float aspect : {3.0f / 4, 720.0f / 1280, 1170.0f / 2532, 9.0f / 21}) {
    const float v = vertical_field_of_view(60, aspect);
    EXPECT_NEAR(std::tan(v * M_PI / 360) * aspect, wide, 1e-6) << "aspect " << aspect;
    EXPECT_GT(v, previous) << "a taller screen sees more: aspect " << aspect;
    previous = v;
  }
  EXPECT_EQ(vertical_field_of_view(60, 0), 60.0f) << "no shape: as written";
}

}  // namespace
}  // namespace tr
