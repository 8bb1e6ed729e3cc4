// EXPECT_VEC3_NEAR: component-wise comparison of two Vec3 within 1e-4, naming the component.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/math.h"

#define EXPECT_VEC3_NEAR(actual, expected)             \
  do {                                                 \
    const ::tr::Vec3 a_ = (actual), e_ = (expected);   \
    EXPECT_NEAR(a_.x, e_.x, 1e-4f) << "x of " #actual; \
    EXPECT_NEAR(a_.y, e_.y, 1e-4f) << "y of " #actual; \
    EXPECT_NEAR(a_.z, e_.z, 1e-4f) << "z of " #actual; \
  } while (0)
