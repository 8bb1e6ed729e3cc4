#include "platform/app/frame_clock.h"

#include <gtest/gtest.h>

namespace tr {
namespace {

TEST(FrameClock, AccumulatesPartialFramesIntoSteps) {
  FrameClock clock(0.02f, 5);
  EXPECT_EQ(clock.advance(0.02f), 1);
  EXPECT_EQ(clock.advance(0.01f), 0);
  EXPECT_EQ(clock.advance(0.01f), 1);
  // 120 Hz: one step every other frame.
  int steps = 0;
  for (int i = 0; i < 120; ++i)
    steps += clock.advance(1.0f / 120);
  EXPECT_EQ(steps, 50);
}

TEST(FrameClock, ClampsASlowFrameAndDropsTheRest) {
  FrameClock clock(0.02f, 5);
  EXPECT_EQ(clock.advance(1.0f), 5);
  EXPECT_EQ(clock.advance(0.02f), 1);  // no backlog carried over
}

TEST(FrameClock, TimeScaleZeroOrBadInputRunsNoSteps) {
  FrameClock clock(0.02f, 5);
  EXPECT_EQ(clock.advance(0.5f, 0.0f), 0);
  EXPECT_EQ(clock.advance(-1.0f), 0);
  EXPECT_EQ(clock.advance(0.0f / 0.0f), 0);
  EXPECT_EQ(clock.advance(0.04f, 0.5f), 1);
}

// What the clock kept of each frame is what the fixed steps ran plus what waits in the
// accumulator, so frame time and step time never drift apart, slow frames included.
TEST(FrameClock, KeptTimeIsTheFrameLessWhatWasDropped) {
  struct Case {
    float frame, scale;
    int steps;
    float kept;
  };
  const Case cases[] = {
      {0.02f, 1, 1, 0.02f},     {0.01f, 1, 0, 0.01f},    {0.25f, 1, 5, 0.11f}, {1.0f, 1, 5, 0.1f},
      {0.25f, 0.5f, 5, 0.105f}, {0.04f, 0.5f, 1, 0.02f}, {0.5f, 0, 0, 0},      {-1.0f, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " s at " << c.scale);
    FrameClock clock(0.02f, 5);
    EXPECT_EQ(clock.advance(c.frame, c.scale), c.steps);
    EXPECT_NEAR(clock.kept_seconds(), c.kept, 1e-6f);
  }

  FrameClock clock(0.02f, 5);
  double kept = 0;
  int steps = 0;
  for (const float frame : {0.016f, 0.3f, 0.011f, 0.25f, 0.02f, 0.9f, 0.007f, 0.033f}) {
    steps += clock.advance(frame);
    kept += clock.kept_seconds();
    EXPECT_NEAR(kept, steps * 0.02 + clock.leftover() * 0.02, 1e-5) << frame;
  }
}

}  // namespace
}  // namespace tr
