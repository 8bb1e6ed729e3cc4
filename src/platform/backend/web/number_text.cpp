// The web build's number text (in place of src/platform/core/number_text.cpp): its C++ library
// has no floating-point from_chars or to_chars, so the C library computes the same results.
#include "platform/core/number_text.h"

#include "platform/core/number_text_portable.h"

namespace tr {

bool parse_double(std::string_view text, double& out) {
  return portable::parse_double(text, out);
}

bool parse_float(std::string_view text, float& out) {
  return portable::parse_float(text, out);
}

std::string shortest_text(float value) {
  return portable::shortest_text(value);
}

std::string scientific_text(float value, int digits_after_point) {
  return portable::scientific_text(value, digits_after_point);
}

}  // namespace tr
