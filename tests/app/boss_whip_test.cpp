// The whip at the boss's launch: it runs from the hair's tip to the boss, swings out of line
// while it lashes, and lies straight once its moment is over.
#include "app/BossWhip.h"

#include <gtest/gtest.h>

#include "support/expect_vec.h"

namespace tr {
namespace {

TEST(BossWhip, TheLashRunsFromTheHairToTheBossAndStraightens) {
  BossWhip whip;
  const Vec3 from(0, 2, 0), to(0, 4, 6), side(1, 0, 0);
  for (float age : {0.0f, 0.1f, 0.3f, whip.seconds}) {
    SCOPED_TRACE(age);
    EXPECT_VEC3_NEAR(whip.point(from, to, side, 0, age), from);
    EXPECT_VEC3_NEAR(whip.point(from, to, side, 1, age), to);
  }
  float swing = 0;
  for (float u = 0; u <= 1; u += 0.05f) {
    const Vec3 p = whip.point(from, to, side, u, 0.05f);
    swing = std::max(swing, std::abs(p.x));
    // Once its time is over it lies on the line.
    EXPECT_VEC3_NEAR(whip.point(from, to, side, u, whip.seconds), from + (to - from) * u);
  }
  EXPECT_GT(swing, 0.2f * whip.wave);
  EXPECT_LE(swing, whip.wave);
}

}  // namespace
}  // namespace tr
