#include "platform/audio/wave_tables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tr {

namespace {
// Partials stay below this share of the sample rate (0.5 is the Nyquist frequency).
constexpr double kTop = 0.45;
}  // namespace

const WaveTables& WaveTables::get() {
  static const WaveTables tables;
  return tables;
}

int WaveTables::slot(Wave wave) {
  switch (wave) {
    case Wave::triangle:
      return 0;
    case Wave::square:
      return 1;
    default:
      return 2;  // saw
  }
}

WaveTables::WaveTables() {
  std::vector<double> sine(kSize);
  for (int i = 0; i < kSize; ++i)
    sine[i] = std::sin(2 * std::numbers::pi * i / kSize);
  // The same phase as the plain waves: the triangle peaks at 0, the square is high for the
  // first half, the saw rises from -1.
  for (Wave wave : {Wave::triangle, Wave::square, Wave::saw}) {
    std::vector<double> sum(kSize, 0.0);
    int partials = 0;
    for (int octave = 0; octave < kOctaves; ++octave) {
      const int up_to = 1 << octave;
      for (int k = partials + 1; k <= up_to; ++k) {
        double a = 0;
        int shift = 0;  // a quarter cycle turns the sine into a cosine
        if (wave == Wave::saw) {
          a = -2 / (std::numbers::pi * k);
        } else if (k % 2 == 1) {
          a = wave == Wave::square ? 4 / (std::numbers::pi * k)
                                   : 8 / (std::numbers::pi * std::numbers::pi * k * k);
          shift = wave == Wave::triangle ? kSize / 4 : 0;
        }
        if (a == 0) continue;
        for (int i = 0; i < kSize; ++i)
          sum[i] += a * sine[(static_cast<long long>(k) * i + shift) % kSize];
      }
      partials = up_to;
      auto& table = tables_[slot(wave) * kOctaves + octave];
      table.resize(kSize + 1);  // one past the end repeats the first: reads need no wrap
      for (int i = 0; i <= kSize; ++i)
        table[i] = static_cast<float>(sum[i % kSize]);
    }
  }
}

WaveTables::Pick WaveTables::pick(Wave wave, double dt) const {
  // Room for `room` partials; the table of the octave below has all of them, the next one up
  // fades in as the room grows toward its count.
  const double room = dt > 0 ? kTop / dt : 1e9;
  const double octaves = std::log2(std::max(room, 1.0));
  const int below = std::clamp(static_cast<int>(std::floor(octaves)) - 1, 0, kOctaves - 1);
  const int above = std::min(below + 1, kOctaves - 1);
  const int base = slot(wave) * kOctaves;
  Pick p;
  p.fewer = tables_[base + below].data();
  p.more = tables_[base + above].data();
  p.blend =
      room < 2 ? 0.0f : static_cast<float>(std::clamp(octaves - std::floor(octaves), 0.0, 1.0));
  if (below == above) p.blend = 0;
  // Under one partial's room (a tone near the Nyquist frequency) nothing can sound cleanly.
  if (room < 1) p.fewer = p.more = nullptr;
  return p;
}

float WaveTables::read(const Pick& pick, double phase) {
  if (!pick.fewer) return 0;
  const double x = (phase - std::floor(phase)) * kSize;
  const int i = std::min(static_cast<int>(x), kSize - 1);
  const auto f = static_cast<float>(x - i);
  const float a = pick.fewer[i] + (pick.fewer[i + 1] - pick.fewer[i]) * f;
  if (pick.blend <= 0) return a;
  const float b = pick.more[i] + (pick.more[i + 1] - pick.more[i]) * f;
  return a + (b - a) * pick.blend;
}

}  // namespace tr
