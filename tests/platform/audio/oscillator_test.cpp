// The oscillators as the mixer plays them: at every pitch the triangle, square and saw carry
// only their own harmonics (nothing folds back from above the Nyquist frequency), at the levels
// of the plain waves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_meter.h"

namespace tr {
namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 16384;

// Energy in the bins that are not harmonics of `every` bins, over all of it. A tone that falls
// exactly on a bin leaves its harmonics on multiples of that bin and nothing elsewhere, while
// an aliased partial lands between them.
double inharmonic_share(const std::vector<float>& s, int every) {
  const std::vector<double> power = power_spectrum(std::vector<double>(s.begin(), s.end()));
  double other = 0, all = 0;
  for (size_t k = 1; k + 1 < power.size(); ++k) {
    all += power[k];
    if (k % static_cast<size_t>(every) != 0) other += power[k];
  }
  return other / all;
}

// `frames` samples of a steady tone, from well after its start.
std::vector<float> steady(Wave wave, double hz, int frames) {
  Tone t;
  t.wave = wave;
  t.freq = static_cast<float>(hz);
  t.length = 2;
  t.gain = 0.5f;
  Sound s;
  s.name = "tone";
  s.tones = {t};
  SoundBank bank;
  bank.sounds = {s};
  Mixer mixer;
  EXPECT_TRUE(mixer.set_bank(bank).empty());
  mixer.set_muted(Channel::music, true);
  mixer.start(kRate);
  mixer.play("tone");
  std::vector<float> skip(kRate / 2), out(static_cast<size_t>(frames));
  mixer.render(skip.data(), static_cast<int>(skip.size()));
  mixer.render(out.data(), frames);
  return out;
}

TEST(Oscillators, CarryNoAliasingAtAnyPitch) {
  for (Wave wave : {Wave::triangle, Wave::square, Wave::saw}) {
    // From a low buzz to a high whistle, each on an exact bin.
    for (int bin : {71, 205, 411, 1023, 2047, 4099}) {
      const double hz = static_cast<double>(bin) * kRate / kFrames;
      SCOPED_TRACE(testing::Message() << "wave " << static_cast<int>(wave) << " at " << hz);
      const double share = inharmonic_share(steady(wave, hz, kFrames), bin);
      EXPECT_LT(decibels(std::sqrt(share)), -70);
    }
  }
}

TEST(Oscillators, KeepThePlainWavesLevels) {
  struct Case {
    Wave wave;
    double rms;  // of the plain wave at full level
  };
  const Case cases[] = {{Wave::sine, std::sqrt(0.5)},
                        {Wave::triangle, std::sqrt(1.0 / 3)},
                        {Wave::square, 1},
                        {Wave::saw, std::sqrt(1.0 / 3)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wave));
    const auto out = steady(c.wave, 220, kRate / 4);
    const double level = rms_of(out) / (0.5 * 0.8);  // the tone's gain and the effects level
    EXPECT_NEAR(level, c.rms, 0.02 * c.rms);
  }
}

}  // namespace
}  // namespace tr
