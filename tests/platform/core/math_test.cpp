#include "platform/core/math.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expect_vec.h"

namespace tr {
namespace {

TEST(Rotation, EulerAppliesZThenXThenY) {
  // z 90 takes +x to +y; x 90 then takes +y to +z; y 90 then takes +z to +x.
  EXPECT_VEC3_NEAR(Rotation::euler(90, 90, 90) * Vec3(1, 0, 0), Vec3(1, 0, 0));
  // With only z and x: +x -> +y -> +z.
  EXPECT_VEC3_NEAR(Rotation::euler(90, 0, 90) * Vec3(1, 0, 0), Vec3(0, 0, 1));
  // Yaw 90 turns forward (+z) to +x.
  EXPECT_VEC3_NEAR(Rotation::Yaw(90) * Vec3(0, 0, 1), Vec3(1, 0, 0));
}

TEST(Rotation, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 180, 0}, {350, 45, 5}, {0, 0, 0}, {80, 300, 170}};
  for (const Vec3& deg : cases) {
    const Vec3 back = Rotation::euler(deg).euler_angles();
    const Rotation a = Rotation::euler(deg), b = Rotation::euler(back);
    EXPECT_VEC3_NEAR(a * Vec3(1, 2, 3), b * Vec3(1, 2, 3));
    EXPECT_GE(back.y, 0.0f);
    EXPECT_LT(back.y, 360.0f);
  }
  EXPECT_VEC3_NEAR(Rotation::Yaw(-13).euler_angles(), Vec3(0, 347, 0));
}

TEST(Rotation, LookFacesTheTargetAndSurvivesDegenerateInput) {
  EXPECT_VEC3_NEAR(Rotation::look(Vec3(0, 0, -5)) * Vec3(0, 0, 1), Vec3(0, 0, -1));
  EXPECT_VEC3_NEAR(Rotation::look(Vec3(0, 3, 0)) * Vec3(0, 0, 1), Vec3(0, 1, 0));
  EXPECT_EQ(Rotation::look(Vec3(0)), Rotation::identity());
}

TEST(Approach, MovesAClampedFraction) {
  EXPECT_FLOAT_EQ(approach(0.0f, 10.0f, 0.333f), 3.33f);
  EXPECT_FLOAT_EQ(approach(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(approach(4.0f, 10.0f, -1.0f), 4.0f);
  EXPECT_VEC3_NEAR(approach(Vec3(0), Vec3(1, 2, 3), 0.5f), Vec3(0.5f, 1, 1.5f));
}

TEST(Normalize, ZeroVectorGivesZeroNotNaN) {
  EXPECT_EQ(normalized_or_zero(Vec3(0)), Vec3(0));
  EXPECT_VEC3_NEAR(normalized_or_zero(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f));
  EXPECT_TRUE(is_finite(normalized_or_zero(Vec3(1e-30f, 0, 0))));
}

}  // namespace
}  // namespace tr
