#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace tr {
namespace {

TEST(Random, IntegerRangeExcludesTheUpperBound) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.range(1, 3);
    ASSERT_TRUE(v == 1 || v == 2) << v;
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
}

TEST(Random, FloatRangeStaysInsideBothBounds) {
  Random r(11);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.range(0.5f, 1.0f);
    ASSERT_GE(v, 0.5f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.51f);
  EXPECT_GT(hi, 0.99f);
}

TEST(Random, SameSeedSameSequenceAndKnownFirstValues) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(a.next_u32(), b.next_u32());
  // First outputs for seed 42, from an independent implementation of the same PCG32 variant
  // (which reproduces the published reference for stream 54). A changed algorithm would
  // silently change every assembled level.
  Random c(42);
  EXPECT_EQ(c.next_u32(), 0xc2f57bd6u);
  EXPECT_EQ(c.next_u32(), 0x6b07c4a9u);
  EXPECT_EQ(c.next_u32(), 0x72b7b29bu);
}

}  // namespace
}  // namespace tr
