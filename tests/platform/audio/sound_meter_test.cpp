// The sound meter: the share of energy lands in the band the tones are in, wherever in the
// samples they sound; the high-pass keeps what is above its cutoff and takes 12 dB an octave
// below it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/sound_meter.h"

namespace tr {
namespace {

constexpr int kRate = 48000;

std::vector<float> sine(double hz, int frames, double amplitude = 0.5) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2 * 3.141592653589793 * hz * i / kRate));
  return s;
}

std::vector<float> joined(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SoundMeter, TheEnergyShareIsTheBandsPart) {
  struct Case {
    const char* name;
    std::vector<float> samples;
    double share;  // of 300 Hz to 8 kHz
  };
  const Case cases[] = {
      {"1 kHz", sine(1000, kRate), 1},
      {"100 Hz", sine(100, kRate), 0},
      {"12 kHz", sine(12000, kRate), 0},
      {"100 Hz then 1 kHz, equal energy", joined(sine(100, kRate), sine(1000, kRate)), 0.5},
      // A short burst at the very start counts as much as the long tone after it.
      {"a 1 kHz burst first", joined(sine(1000, 4800), sine(100, 4800)), 0.5},
      {"a 1 kHz burst across a frame edge",
       joined(sine(100, 2000), joined(sine(1000, 4800), sine(100, 2800))), 0.5},
      {"silence", std::vector<float>(4800, 0.0f), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(energy_share(c.samples, kRate, 300, 8000), c.share, 0.02);
  }
  EXPECT_NEAR(energy_share(sine(12000, kRate), kRate, 300, kRate), 1, 0.02) << "above 300 Hz";
}

TEST(SoundMeter, TheHighPassKeepsWhatIsAboveItsCutoff) {
  auto drop_db = [](double hz) {
    const auto s = sine(hz, kRate);
    const auto settled = std::vector<float>(s.begin() + kRate / 2, s.end());
    const auto h = high_passed(s, kRate, 300);
    return decibels(rms_of(std::vector<float>(h.begin() + kRate / 2, h.end()))) -
           decibels(rms_of(settled));
  };
  EXPECT_NEAR(drop_db(3000), 0, 0.1);
  EXPECT_NEAR(drop_db(300), -3, 0.1);   // a Butterworth's cutoff
  EXPECT_NEAR(drop_db(100), -19, 0.3);  // two poles: 12 dB an octave
}

TEST(SoundMeter, LevelsInDecibels) {
  const auto s = sine(1000, kRate, 1);
  EXPECT_NEAR(peak_of(s), 1, 1e-3);
  EXPECT_NEAR(decibels(rms_of(s)), -3.01, 0.01);
  EXPECT_EQ(decibels(rms_of(std::vector<float>(10, 0.0f))), -200);
}

}  // namespace
}  // namespace tr
