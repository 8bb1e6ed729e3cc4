// The multiplier text: pattern "0.0" as the en-US culture writes a float, on any locale.
#include "crowd/multiplier_label.h"

#include <locale>

#include <gtest/gtest.h>

namespace tr {
namespace {

TEST(MultiplierLabel, OneDecimalFromSevenSignificantDigitsRoundedHalfAwayFromZero) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {1.0f, "1.0"},
      {1.0f + 3 * 0.1f, "1.3"},  // stored a little below 1.3
      {5.0f, "5.0"},
      {0.0f, "0.0"},
      {0.25f, "0.3"},   // an exact half goes up
      {2.05f, "2.1"},   // stored as 2.0499999: seven digits read 2.050000 first
      {0.35f, "0.4"},   // stored as 0.34999999
      {9.96f, "10.0"},  // the carry reaches a new digit
      {0.04f, "0.0"},   // rounds to zero: no sign
      {-0.04f, "0.0"},
      {-1.25f, "-1.3"},
      {0.004f, "0.0"},
      {12345.67f, "12345.7"},
      {1234567.8f, "1234568.0"},  // only seven digits survive
      {3.0e9f, "3000000000.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(multiplier_label(c.value), c.text) << "for " << c.value;
}

// A locale that writes a comma as its decimal separator, as many phones are set.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(MultiplierLabel, IgnoresTheMachineLocale) {
  const std::locale before =
      std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  const std::string text = multiplier_label(1.5f);
  std::locale::global(before);
  EXPECT_EQ(text, "1.5");
}

}  // namespace
}  // namespace tr
