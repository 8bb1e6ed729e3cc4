// Floating-point numbers to and from text, independent of the locale, for content, scripts,
// traces and labels. They behave exactly as std::from_chars and std::to_chars; the web build's
// C++ library lacks the floating-point ones, so it links the same results computed another way
// (number_text_portable.h).
#pragma once

#include <string>
#include <string_view>

namespace tr {

// False unless all of `text` is one number in the type's range as from_chars reads it (no
// spaces, no '+', no hex; "inf" and "nan" are numbers); `out` is untouched then.
bool parse_double(std::string_view text, double& out);
bool parse_float(std::string_view text, float& out);

// The shortest text that reads back as the same float, as to_chars(first, last, value) gives.
std::string shortest_text(float value);
// `digits_after_point` digits after the point, as to_chars(..., chars_format::scientific, n).
std::string scientific_text(float value, int digits_after_point);

}  // namespace tr
