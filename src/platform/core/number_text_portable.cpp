#include "platform/core/number_text_portable.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tr::portable {

namespace {

bool equals_lower(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

// How much of `text` from_chars would read: an optional '-', then "inf", "infinity", "nan",
// "nan(...)" or digits with an optional point and exponent. 0 if nothing.
size_t number_length(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::string_view rest = text.substr(i);
  if (rest.size() >= 3 && equals_lower(rest.substr(0, 3), "nan")) {
    size_t n = 3;
    if (n < rest.size() && rest[n] == '(') {
      size_t close = n + 1;
      while (close < rest.size() &&
             (std::isalnum(static_cast<unsigned char>(rest[close])) || rest[close] == '_'))
        ++close;
      if (close < rest.size() && rest[close] == ')') n = close + 1;
    }
    return i + n;
  }
  if (rest.size() >= 8 && equals_lower(rest.substr(0, 8), "infinity")) return i + 8;
  if (rest.size() >= 3 && equals_lower(rest.substr(0, 3), "inf")) return i + 3;
  size_t digits = 0;
  auto is_digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  while (is_digit(i))
    ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (is_digit(i))
      ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (is_digit(j)) {
      while (is_digit(j))
        ++j;
      i = j;
    }
  }
  return i;
}

bool has_nonzero_digit(std::string_view number) {
  for (char c : number) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

template <class T, class Convert>
bool parse(std::string_view text, T& out, Convert convert) {
  if (text.empty() || number_length(text) != text.size()) return false;
  const std::string copy(text);  // strtod needs the terminating zero
  char* end = nullptr;
  const T value = convert(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  const bool special = std::isinf(value) || std::isnan(value);
  const bool written_special =
      std::isalpha(static_cast<unsigned char>(text.back())) || text.back() == ')';
  // Out of range: a finite number too large for the type, or one so small it became zero.
  if (special && !written_special) return false;
  if (value == 0 && has_nonzero_digit(text)) return false;
  out = value;
  return true;
}

struct Decimal {
  std::string digits;  // significant digits, no point, no trailing zeros beyond the first
  int exponent = 0;    // the value is d.ddd x 10^exponent
};

// printf's correctly rounded "%.*e", split into digits and exponent.
Decimal scientific_parts(float value, int digits_after_point) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits_after_point, static_cast<double>(value));
  const std::string_view s(buf);
  Decimal d;
  const size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] >= '0' && s[i] <= '9') d.digits += s[i];
  d.exponent = std::atoi(buf + e + 1);
  return d;
}

std::string exponent_text(int exponent) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return buf;
}

}  // namespace

bool parse_double(std::string_view text, double& out) {
  return parse(text, out, [](const char* s, char** end) { return std::strtod(s, end); });
}

bool parse_float(std::string_view text, float& out) {
  return parse(text, out, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::string shortest_text(float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const float magnitude = std::fabs(value);
  // The fewest significant digits that read back as the same float (nine always do). Next to
  // a power of two the float's interval is lopsided, so the correctly rounded digits may miss
  // it while their neighbour one unit away does not: of those that read back, the closest.
  Decimal d;
  for (int precision = 0; precision <= 8; ++precision) {
    const Decimal rounded = scientific_parts(magnitude, precision);
    const long long mantissa = std::stoll(rounded.digits);
    const int scale = rounded.exponent - precision;  // the value is mantissa x 10^scale
    long long best = -1;
    double best_distance = 0;
    for (const long long candidate : {mantissa, mantissa - 1, mantissa + 1}) {
      if (best == mantissa) break;  // the correctly rounded digits win every tie
      if (candidate <= 0) continue;
      const std::string text = std::to_string(candidate) + "e" + std::to_string(scale);
      if (std::strtof(text.c_str(), nullptr) != magnitude) continue;
      const double distance = std::fabs(std::strtod(text.c_str(), nullptr) - magnitude);
      if (best < 0 || distance < best_distance) {
        best = candidate;
        best_distance = distance;
      }
    }
    if (best < 0 && precision < 8) continue;
    if (best < 0) best = mantissa;
    d.digits = std::to_string(best);
    d.exponent = scale + static_cast<int>(d.digits.size()) - 1;
    break;
  }
  while (d.digits.size() > 1 && d.digits.back() == '0')
    d.digits.pop_back();
  const int count = static_cast<int>(d.digits.size());

  std::string scientific = d.digits.substr(0, 1);
  if (count > 1) scientific.append(".").append(d.digits, 1);
  scientific += exponent_text(d.exponent);

  std::string fixed;
  if (d.exponent >= count - 1) {
    // A whole number is written out exactly, as the C++ library does, not padded with zeros.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(magnitude));
    fixed = buf;
  } else if (d.exponent >= 0) {
    fixed = d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." +
            d.digits.substr(static_cast<size_t>(d.exponent + 1));
  } else {
    fixed = "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  }
  // The shorter of the two; fixed on a tie.
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string scientific_text(float value, int digits_after_point) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return sign + "nan";
  if (std::isinf(value)) return sign + "inf";
  const Decimal d = scientific_parts(std::fabs(value), digits_after_point);
  std::string text = sign + d.digits.substr(0, 1);
  if (digits_after_point > 0) text.append(".").append(d.digits, 1);
  return text + exponent_text(d.exponent);
}

}  // namespace tr::portable
