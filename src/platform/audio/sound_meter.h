// Measures of rendered samples for judging how a sound carries on a small speaker, which plays
// little below 300 Hz: level, share of energy in a band, loudness after a high-pass. Used by
// the render-and-measure tool and by the tests on the mixer's output; nothing here runs in play.
#pragma once

#include <cstddef>
#include <vector>

namespace tr {

float peak_of(const std::vector<float>& samples);
double rms_of(const std::vector<float>& samples);
// 20·log10(level), with silence at -200 dB rather than minus infinity.
double decibels(double level);

// The power of each frequency bin, 0 to n/2 (bin k is k·rate/n Hz), of n samples, n a power of
// two; no window is applied.
std::vector<double> power_spectrum(const std::vector<double>& samples);

// The share (0..1) of the samples' energy between lo_hz and hi_hz, from an averaged spectrum
// in which every sample weighs the same. Silence has a share of 0.
double energy_share(const std::vector<float>& samples, int rate, double lo_hz, double hi_hz);

// The samples through a two-pole Butterworth high-pass at cutoff_hz: what a speaker that
// plays nothing lower leaves of them.
std::vector<float> high_passed(const std::vector<float>& samples, int rate, double cutoff_hz);

// The measures the tool prints for one sound.
struct SoundMeasure {
  double peak_db = 0, rms_db = 0;
  double band_share = 0;          // 300 Hz to 8 kHz
  double above_300_share = 0;     // 300 Hz and up
  double high_passed_rms_db = 0;  // RMS after a 300 Hz high-pass: its loudness on a phone
};
SoundMeasure measure_sound(const std::vector<float>& samples, int rate);

}  // namespace tr
