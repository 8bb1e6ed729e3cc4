// The game view keeps 9:16 inside any window, with bars outside it, and pointer positions map
// into its pixels with the origin bottom-left.
#include "platform/render/viewport.h"

#include <gtest/gtest.h>

namespace tr {
namespace {

TEST(Viewport, LetterboxKeepsNineBySixteenCentred) {
  struct Case {
    int w, h;
    ViewRect expected;
  } cases[] = {
      {720, 1280, {0, 0, 720, 1280}},     // the default window: no bars
      {1440, 2560, {0, 0, 1440, 2560}},   // high DPI
      {1280, 720, {437, 0, 405, 720}},    // landscape: bars left and right
      {720, 1600, {0, 160, 720, 1280}},   // a tall phone: bars above and below
      {1001, 1000, {219, 0, 563, 1000}},  // odd sizes round to the nearest pixel
      {0, 0, {}},                         // minimised
      {800, 0, {}},
  };
  for (const Case& c : cases) {
    const ViewRect r = letterbox(c.w, c.h);
    EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.width
                             << "x" << r.height;
    if (!r.empty()) {
      EXPECT_LE(r.x + r.width, c.w);
      EXPECT_LE(r.y + r.height, c.h);
    }
  }
}

TEST(Viewport, WindowPointsBecomeViewPixelsFromTheBottomLeft) {
  const ViewRect view = letterbox(1280, 720);  // 405 x 720 at x 437
  EXPECT_EQ(window_to_view(Vec2(0.5f, 0.5f), 1280, 720, view), Vec2(640 - 437, 360));
  const Vec2 bottom_left = window_to_view(Vec2(437.0f / 1280, 1), 1280, 720, view);
  EXPECT_NEAR(bottom_left.x, 0, 1e-3f);
  EXPECT_NEAR(bottom_left.y, 0, 1e-3f);
  const Vec2 top_right = window_to_view(Vec2(842.0f / 1280, 0), 1280, 720, view);
  EXPECT_NEAR(top_right.x, 405, 1e-3f);
  EXPECT_NEAR(top_right.y, 720, 1e-3f);
  EXPECT_TRUE(view_contains(view, top_right));
  // In the left bar.
  const Vec2 bar = window_to_view(Vec2(0.1f, 0.5f), 1280, 720, view);
  EXPECT_LT(bar.x, 0);
  EXPECT_FALSE(view_contains(view, bar));
}

}  // namespace
}  // namespace tr
