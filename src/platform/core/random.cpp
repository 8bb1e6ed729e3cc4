/*
 * Each draw advances a 64-bit state by a multiply and an add and scrambles the state it replaced
 * into 32 bits, from which both ranges are made.
 */
#include "platform/core/random.h"

namespace tr {

void Random::set_seed(std::uint64_t seed) {
  state_ = 0;
  next_u32();
  state_ += seed;
  next_u32();
}

std::uint32_t Random::next_u32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ull + kIncrement;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined for a 32-bit value, into a shift by 0 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps the draw unbiased for spans that do not divide 2^32.
  const std::uint64_t limit = (0x100000000ull / span) * span;
  std::uint64_t r;
  // For a span of 10 the limit is 4294967290, so the top six draws are thrown away and repeated.
  do {
    r = next_u32();
  } while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::range(float min, float max) {
  // Dividing by 2^32 - 1 makes both ends reachable.
  const double u = static_cast<double>(next_u32()) / 4294967295.0;
  return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * u);
}

}  // namespace tr
