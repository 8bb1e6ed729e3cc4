// The shared, seedable generator: PCG32 (XSH-RR, 64-bit state, O'Neill 2014). Integer ranges
// exclude the upper bound, float ranges include both. Results are the same on every compiler.
#pragma once

#include <cstdint>

namespace tr {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { set_seed(seed); }

  void set_seed(std::uint64_t seed);
  std::uint32_t next_u32();
  // A whole number in [min, max); max <= min gives min.
  int range(int min, int max);
  // A float in [min, max], both ends reachable.
  float range(float min, float max);

 private:
  std::uint64_t state_ = 0;
  static constexpr std::uint64_t kIncrement = 1442695040888963407ull;
};

}  // namespace tr
