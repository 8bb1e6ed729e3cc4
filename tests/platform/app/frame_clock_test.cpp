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

}  // namespace
}  // namespace tr
