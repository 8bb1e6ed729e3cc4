#include "crowd/multiplier_label.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/number_text.h"

namespace tr {

namespace {

constexpr int kSignificantDigits = 7;

// Adds one unit in the last place of a string of decimal digits.
void increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string multiplier_label(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "\u221e" : "-\u221e";

  // "d.dddddde+XX": the float to seven significant digits, independent of any locale.
  const std::string text = scientific_text(std::fabs(value), kSignificantDigits - 1);
  const size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  const int before_point = std::atoi(text.c_str() + e + 1) + 1;  // digits left of the point

  std::string whole, frac;
  if (before_point <= 0) {
    whole = "0";
    frac = std::string(static_cast<size_t>(-before_point), '0') + digits;
  } else if (before_point >= kSignificantDigits) {
    whole = digits + std::string(static_cast<size_t>(before_point - kSignificantDigits), '0');
  } else {
    whole = digits.substr(0, static_cast<size_t>(before_point));
    frac = digits.substr(static_cast<size_t>(before_point));
  }

  // Keep one decimal, rounding half away from zero on the digits.
  std::string kept = whole + (frac.empty() ? '0' : frac[0]);
  if (frac.size() > 1 && frac[1] >= '5') increment(kept);
  const size_t first = kept.find_first_not_of('0');
  const bool zero = first == std::string::npos;
  std::string int_part = kept.substr(0, kept.size() - 1);
  const size_t lead = int_part.find_first_not_of('0');
  int_part = lead == std::string::npos ? "0" : int_part.substr(lead);
  return (value < 0 && !zero ? "-" : "") + int_part + "." + kept.back();
}

}  // namespace tr
