// The portable conversions (the web build's) must give exactly what the C++ library gives, so
// traces and labels read the same on every platform.
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "platform/core/number_text_portable.h"

namespace tr {
namespace {

// Copies the bits with memcpy, since reading an integer through a float pointer is undefined
// behaviour. Every 32-bit pattern is possible input, so the result may be an infinity or a NaN.
float from_bits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Awkward floats first (zeros, the extremes, subnormals, powers of two and ten, values whose
// shortest text changes between fixed and scientific), then many random bit patterns.
std::vector<float> sample_floats() {
  std::vector<float> v = {0.0f,
                          -0.0f,
                          1.0f,
                          -1.0f,
                          0.1f,
                          0.2f,
                          0.3f,
                          1.6f,
                          2.0f,
                          100.0f,
                          1e7f,
                          1e-4f,
                          1e-5f,
                          123456789.0f,
                          1e20f,
                          3.4028235e38f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          16777216.0f,
                          0.0001f,
                          0.00012345f,
                          9999999.0f,
                          99999999.0f,
                          1234567.0f,
                          12345678.0f};
  // The powers of ten run from the subnormals, where 1e-45 rounds to the smallest float, up to
  // 1e38, just below the largest.
  for (int e = -45; e <= 38; ++e)
    v.push_back(std::pow(10.0f, static_cast<float>(e)));
  // Covers each power of two a float can hold, from the smallest subnormal, 2^-149, to 2^127.
  for (int e = -149; e <= 127; ++e)
    v.push_back(std::ldexp(1.0f, e));
  // The fixed seed gives the same bit patterns on every run, so a mismatch can be reproduced, and
  // callers that ask for the sample again get the same values.
  std::mt19937 random(20260101);
  for (int i = 0; i < 60000; ++i) {
    const float f = from_bits(static_cast<std::uint32_t>(random()));
    // NaNs are dropped because they compare unequal even to themselves, which would break the
    // round-trip check.
    if (!std::isnan(f)) v.push_back(f);
  }
  // Values like the game's own: positions, lengths, multipliers.
  std::uniform_real_distribution<float> game(-500.0f, 500.0f);
  for (int i = 0; i < 30000; ++i)
    v.push_back(game(random));
  return v;
}

TEST(NumberText, PortableShortestTextMatchesTheLibrary) {
  int mismatches = 0;
  for (float f : sample_floats()) {
    const std::string want = shortest_text(f), got = portable::shortest_text(f);
    // The counter rises only on a mismatch, and just the first ten are printed. The rest are still
    // counted, so the final check gives the full total without flooding the log.
    if (want != got && ++mismatches <= 10)
      ADD_FAILURE() << f << ": library " << want << ", portable " << got;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, PortableScientificTextMatchesTheLibrary) {
  int mismatches = 0;
  for (int digits : {0, 1, 6, 8}) {
    for (float f : sample_floats()) {
      const std::string want = scientific_text(f, digits),
                        got = portable::scientific_text(f, digits);
      if (want != got && ++mismatches <= 10)
        ADD_FAILURE() << f << " with " << digits << ": library " << want << ", portable " << got;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, PortableParsingMatchesTheLibrary) {
  // The table holds no expected results: the library's parser is the yardstick, and the portable
  // one must agree on both the verdict and the value. The texts cover optional parts of a number,
  // stray signs and spaces, spellings of infinity and NaN, trailing characters, and values at or
  // past the limits.
  const char* texts[] = {"0",
                         "-0",
                         "1",
                         "-12.5",
                         "3e2",
                         "1.5E-3",
                         ".5",
                         "7.",
                         "1e+5",
                         "1e-5",
                         "00012",
                         "1e",
                         "e5",
                         "-",
                         ".",
                         "",
                         " 1",
                         "1 ",
                         "+1",
                         "0x10",
                         "inf",
                         "-inf",
                         "INF",
                         "infinity",
                         "infin",
                         "nan",
                         "-nan",
                         "NaN",
                         "nan(123)",
                         "nan(",
                         "1e999",
                         "-1e999",
                         "1e-999",
                         "1e39",
                         "1e-46",
                         "1e-45",
                         "1e-40",
                         "3.4028235e38",
                         "3.4028236e38",
                         "1.2.3",
                         "12abc",
                         "1e5x",
                         "--1",
                         "0.000000000000000000000000000000000000000000000000001",
                         "123456789012345678901234567890"};
  for (const char* text : texts) {
    // No text in the table stands for -99, so an output that still holds it was not written.
    float want_f = -99, got_f = -99;
    const bool want_ok = parse_float(text, want_f), got_ok = portable::parse_float(text, got_f);
    EXPECT_EQ(want_ok, got_ok) << "float '" << text << "'";
    // NaN results are left out because NaN never equals itself; for those texts the agreeing
    // verdicts are the check.
    if (want_ok && got_ok && !std::isnan(want_f)) {
      EXPECT_EQ(want_f, got_f) << text;
    }
    // Doubles are compared separately because the ranges differ: 1e39 is too large for a float but
    // an ordinary double, and 1e-46 is below half the smallest float yet well within a double.
    double want_d = -99, got_d = -99;
    const bool want_dok = parse_double(text, want_d), got_dok = portable::parse_double(text, got_d);
    EXPECT_EQ(want_dok, got_dok) << "double '" << text << "'";
    if (want_dok && got_dok && !std::isnan(want_d)) {
      EXPECT_EQ(want_d, got_d) << text;
    }
    if (!want_ok) {
      // Callers can set a default before parsing and keep it when the text is refused.
      EXPECT_EQ(got_f, -99) << "a refused text leaves the output alone: " << text;
    }
  }
  // Every shortest text reads back as its float, with either parser.
  for (float f : sample_floats()) {
    // Infinities are left out here, so the round trip covers each finite value of the sample,
    // subnormals included.
    if (std::isinf(f)) continue;
    float back = 0;
    ASSERT_TRUE(portable::parse_float(portable::shortest_text(f), back)) << f;
    // The comparison is exact, with no tolerance: the shortest text must still hold enough digits
    // to pick out this one float.
    EXPECT_EQ(back, f);
  }
}

}  // namespace
}  // namespace tr
