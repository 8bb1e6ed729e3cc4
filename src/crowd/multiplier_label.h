// The text of a finish step's multiplier: the number pattern "0.0" as the "en-US" culture
// writes a float, whatever the machine's locale. Used by the finish row when it is built.
#pragma once

#include <string>

namespace tr {

// At least one integer digit, exactly one decimal, a point as separator. The float is first
// read to seven significant digits and then rounded half away from zero, so 2.05f (stored as
// 2.0499999) reads "2.1" and 1.3f (1.2999999) reads "1.3". A value that rounds to zero reads
// "0.0" without a sign.
std::string multiplier_label(float value);

}  // namespace tr
