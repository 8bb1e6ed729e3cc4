// Reading a JSON number as a float, for the content readers. JSON allows 1e300, which as a float
// would be infinite and carry an endless value into transforms, physics or shaders, so such a
// number is refused like a value of the wrong type.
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

}  // namespace tr
