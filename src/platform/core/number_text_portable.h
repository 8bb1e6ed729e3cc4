// The number conversions of number_text.h written with the C library only (strtod and printf
// in the C locale), for C++ libraries without the floating-point from_chars and to_chars. The
// web build links them as number_text.h's; desktop tests hold them to the C++ library's output.
#pragma once

#include <string>
#include <string_view>

namespace tr::portable {

bool parse_double(std::string_view text, double& out);
bool parse_float(std::string_view text, float& out);
std::string shortest_text(float value);
std::string scientific_text(float value, int digits_after_point);

}  // namespace tr::portable
