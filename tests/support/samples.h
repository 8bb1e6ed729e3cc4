// Helpers for tests on rendered sound: the peak and the largest step between neighbouring
// samples over a range, and a check that every sample is finite and within ±1.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tr::test {

inline float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i)
    p = std::max(p, std::abs(s[i]));
  return p;
}

// The largest change between neighbouring samples in [from, to): a click shows as a step far
// above the sound's own.
inline float max_step(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float m = 0;
  for (size_t i = std::max<size_t>(from, 1); i < std::min(to, s.size()); ++i)
    m = std::max(m, std::abs(s[i] - s[i - 1]));
  return m;
}

inline void expect_within_one(const std::vector<float>& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    ASSERT_TRUE(std::isfinite(s[i])) << "sample " << i;
    ASSERT_LE(std::abs(s[i]), 1.0f) << "sample " << i;
  }
}

inline std::vector<float> slice(const std::vector<float>& s, size_t from, size_t to) {
  return {s.begin() + static_cast<std::ptrdiff_t>(std::min(from, s.size())),
          s.begin() + static_cast<std::ptrdiff_t>(std::min(to, s.size()))};
}

}  // namespace tr::test
