#include "platform/audio/sound_meter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace tr {

namespace {

constexpr int kFrame = 8192;

// In-place radix-2 FFT; `x.size()` is a power of two.
void fft(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1)
      j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w =
        std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * wk;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
        wk *= w;
      }
    }
  }
}

}  // namespace

std::vector<double> power_spectrum(const std::vector<double>& samples) {
  std::vector<std::complex<double>> x(samples.begin(), samples.end());
  fft(x);
  std::vector<double> power(x.size() / 2 + 1);
  for (size_t k = 0; k < power.size(); ++k)
    power[k] = std::norm(x[k]);
  return power;
}

float peak_of(const std::vector<float>& samples) {
  float p = 0;
  for (float x : samples)
    p = std::max(p, std::abs(x));
  return p;
}

double rms_of(const std::vector<float>& samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (float x : samples)
    sum += static_cast<double>(x) * x;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

double decibels(double level) {
  return level > 1e-10 ? 20 * std::log10(level) : -200;
}

double energy_share(const std::vector<float>& samples, int rate, double lo_hz, double hi_hz) {
  // Frames overlap by half under a square-root Hann window, whose square sums to one across
  // the overlap: each sample counts once, wherever it falls. Half a frame of silence on each
  // side lets the first and last samples count fully too.
  std::vector<double> window(kFrame);
  for (int i = 0; i < kFrame; ++i)
    window[i] = std::sin(std::numbers::pi * (i + 0.5) / kFrame);
  const long long n = static_cast<long long>(samples.size());
  double band = 0, total = 0;
  std::vector<double> x(kFrame);
  for (long long start = -kFrame / 2; start < n; start += kFrame / 2) {
    for (int i = 0; i < kFrame; ++i) {
      const long long at = start + i;
      x[i] = at >= 0 && at < n ? samples[static_cast<size_t>(at)] * window[i] : 0.0;
    }
    const std::vector<double> power = power_spectrum(x);
    for (int k = 0; k <= kFrame / 2; ++k) {
      // Both halves of the spectrum but DC and the top bin once.
      const double e = power[k] * (k == 0 || k == kFrame / 2 ? 1 : 2);
      const double hz = static_cast<double>(k) * rate / kFrame;
      total += e;
      if (hz >= lo_hz && hz <= hi_hz) band += e;
    }
  }
  return total > 0 ? band / total : 0;
}

std::vector<float> high_passed(const std::vector<float>& samples, int rate, double cutoff_hz) {
  // The bilinear transform of the analogue two-pole Butterworth high-pass.
  const double k = std::tan(std::numbers::pi * cutoff_hz / rate), q = std::sqrt(0.5);
  const double norm = 1 / (1 + k / q + k * k);
  const double b0 = norm, b1 = -2 * norm, b2 = norm;
  const double a1 = 2 * (k * k - 1) * norm, a2 = (1 - k / q + k * k) * norm;
  std::vector<float> out(samples.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double x0 = samples[i];
    const double y0 = b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x0;
    y2 = y1;
    y1 = y0;
    out[i] = static_cast<float>(y0);
  }
  return out;
}

SoundMeasure measure_sound(const std::vector<float>& samples, int rate) {
  SoundMeasure m;
  m.peak_db = decibels(peak_of(samples));
  m.rms_db = decibels(rms_of(samples));
  m.band_share = energy_share(samples, rate, 300, 8000);
  m.above_300_share = energy_share(samples, rate, 300, rate);
  m.high_passed_rms_db = decibels(rms_of(high_passed(samples, rate, 300)));
  return m;
}

}  // namespace tr
