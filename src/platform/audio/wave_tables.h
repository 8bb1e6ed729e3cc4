// Band-limited single cycles of the triangle, square and saw, one per octave of partials, so a
// tone at any pitch carries only partials below the Nyquist frequency: no aliasing whine, high
// or low. Built once, on the game thread, when the mixer first starts; read by voices on the
// audio thread.
#pragma once

#include <array>
#include <vector>

#include "platform/audio/sound.h"

namespace tr {

class WaveTables {
 public:
  static constexpr int kSize = 2048;   // samples per cycle
  static constexpr int kOctaves = 10;  // tables of 1, 2, 4 ... 512 partials

  // The tables, built on the first call.
  static const WaveTables& get();

  // Two neighbouring tables and the blend between them for a tone of `dt` cycles per sample:
  // as the pitch falls, the next octave of partials fades in, with none ever above 0.45 of
  // the sample rate.
  struct Pick {
    const float* fewer = nullptr;
    const float* more = nullptr;
    float blend = 0;  // 0: all `fewer`, 1: all `more`
  };
  Pick pick(Wave wave, double dt) const;

  // The cycle at `phase` (0..1), read between samples.
  static float read(const Pick& pick, double phase);

 private:
  WaveTables();
  static int slot(Wave wave);
  std::array<std::vector<float>, 3 * kOctaves> tables_;
};

}  // namespace tr
