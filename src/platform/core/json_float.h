// Reading JSON numbers for the content readers. JSON allows 1e300, which as a float would be
// infinite and carry an endless value into transforms, physics or shaders, so such a number is
// refused like a value of the wrong type; a whole number beyond its range is refused, never
// wrapped (18446744073709551615 is not -1).
#pragma once

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace tr {

inline bool json_float(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

// A whole number from `low` to `high`, read without wrapping.
inline bool json_integer(const nlohmann::json& j, long long low, long long high, long long& out) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<unsigned long long>();
    if (high < 0 || u > static_cast<unsigned long long>(high)) return false;
    out = static_cast<long long>(u);
  } else if (j.is_number_integer()) {
    out = j.get<long long>();
  } else {
    return false;
  }
  return out >= low && out <= high;
}

}  // namespace tr
