// The desktop's number text: the C++ library's own conversions. (The web build replaces this
// file with src/platform/backend/web/number_text.cpp.)
#include "platform/core/number_text.h"

#include <charconv>

namespace tr {

namespace {

// Reads into a local, so that out changes only on success. from_chars stops at the first character
// it cannot use, hence the check that it reached the end: "1.5x" stops at the x and is refused.
// Empty text fails through ec.
template <class T>
bool parse(std::string_view text, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

}  // namespace

bool parse_double(std::string_view text, double& out) {
  return parse(text, out);
}

bool parse_float(std::string_view text, float& out) {
  return parse(text, out);
}

std::string shortest_text(float value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string scientific_text(float value, int digits_after_point) {
  char buf[128];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                       digits_after_point);
  // Text that does not fit the buffer comes back empty: 200 digits after the point would need more
  // than its 128 characters.
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace tr
