// The benchmarks' clock and their figure lines. Costs are read on the monotonic clock: it ticks
// alike natively and as WebAssembly under node (the thread CPU clock reads 0 there), so the two
// builds' figures compare. A timing that is zero or not finite is a broken measurement, not a
// fast one: the benchmark stops with a message instead of printing a figure made from it.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {

inline double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double seconds_since(double t0) {
  return now_seconds() - t0;
}

// Returns `seconds`, or stops the benchmark when it cannot be a measured duration.
inline double checked(double seconds, const char* what) {
  if (seconds > 0 && std::isfinite(seconds)) return seconds;
  std::fprintf(stderr, "benchmark: %s measured %g s; the clock does not work here\n", what,
               seconds);
  std::exit(1);
}

// One figure: NAME value unit (target), as tools/bench.sh reads it.
inline void line(const char* name, double value, const char* unit, const char* target) {
  if (!std::isfinite(value)) {
    std::fprintf(stderr, "benchmark: %s came out as %g; no figure\n", name, value);
    std::exit(1);
  }
  std::printf("%s %.4g %s (%s)\n", name, value, unit, target);
  std::fflush(stdout);
}

}  // namespace bench
