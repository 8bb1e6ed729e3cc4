/*
 * Renders one sound into a mono buffer by adding to what is there. start() clears what the last
 * sound left; mix() then works in chunks of at most 32 samples: the tones are summed into a
 * scratch buffer, the filter is retuned, and each sample is filtered, faded and counted by
 * advance(). Clearing sound_ there is what ends a voice. Tone phases are worked out afresh from
 * the sample count, so only the count, the fade, the hold and the filter's memory carry over
 * between chunks. The voice keeps a pointer to the Sound, which must outlive it.
 */
#include "platform/audio/voice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/wave_tables.h"

namespace tr {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The fade-in every voice starts with: short enough to keep a snip sharp.
constexpr float kFadeInSeconds = 0.002f;
// No tone starts or stops faster than this, whatever its envelope says: a jump is a click.
constexpr float kMinEdge = 0.002f;
// Envelopes, glides and the filter's cutoff are worked out once every kChunk samples and
// followed linearly between; the waves themselves are computed every sample.
constexpr int kChunk = 32;

// A level in [-1, 1] for integer `i`, fixed by `seed` (a small integer hash).
float hashed_level(std::uint32_t seed, std::int64_t i) {
  std::uint32_t x = seed ^ static_cast<std::uint32_t>(i) * 0x9E3779B1u ^
                    static_cast<std::uint32_t>(static_cast<std::uint64_t>(i) >> 32) * 0x85EBCA77u;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return static_cast<float>(x) * (2.0f / 4294967295.0f) - 1.0f;
}

// The level is a product of independent factors, so overlapping attack and release simply
// multiply. With length 0.1 and release 0.01, a tone at 0.095 s is scaled by 0.005 / 0.01 = 0.5. A
// tone of length 0 has no release here and relies on the voice's own fade.
float envelope(const Tone& tone, double tt) {
  const double attack = std::max(tone.attack, kMinEdge);
  double a = std::min(1.0, tt / attack);
  if (tone.decay > 0 && tt > attack) a *= std::exp(-(tt - attack) / tone.decay);
  if (tone.length > 0)
    a *= std::clamp((tone.length - tt) / std::max(tone.release, kMinEdge), 0.0, 1.0);
  if (tone.tremolo_depth > 0)
    a *= 1.0 - tone.tremolo_depth * 0.5 * (1.0 - std::cos(kTwoPi * tone.tremolo_hz * tt));
  return static_cast<float>(a);
}

// Cycles played after `tt` seconds, and the frequency then, for an exponential glide.
void phase_at(const Tone& tone, double tt, float pitch, double& cycles, double& hz) {
  const double f0 = static_cast<double>(tone.freq) * pitch;
  if (tone.freq_end > 0 && tone.length > 0 && tone.freq_end != tone.freq) {
    // The cycles are the integral of f0·k^(t/length). From 400 to 800 Hz over 1 s, k is 2 and the
    // whole glide plays 400 / ln 2, about 577 cycles. Equal frequencies must take the other
    // branch, since ln 1 = 0 would be the divisor.
    const double k = static_cast<double>(tone.freq_end) / tone.freq;
    const double x = std::min(tt, static_cast<double>(tone.length)) / tone.length;
    const double grown = std::pow(k, x);
    cycles = f0 * tone.length / std::log(k) * (grown - 1.0);
    hz = f0 * grown;
  } else {
    cycles = f0 * tt;
    hz = f0;
  }
}

// Triangle, square and saw come from band-limited tables (`tables` picked for the tone's pitch).
float wave_at(Wave wave, double cycles, const WaveTables::Pick& tables, std::uint32_t seed) {
  const double p = cycles - std::floor(cycles);
  switch (wave) {
    case Wave::sine:
      return static_cast<float>(std::sin(kTwoPi * p));
    case Wave::triangle:
    case Wave::square:
    case Wave::saw:
      return WaveTables::read(tables, p);
    case Wave::noise: {
      const auto whole = static_cast<std::int64_t>(std::floor(cycles));
      const float a = hashed_level(seed, whole), b = hashed_level(seed, whole + 1);
      // Smoothstep has zero slope at both ends, so neighbouring segments join without a corner.
      const auto smooth = static_cast<float>(p * p * (3.0 - 2.0 * p));
      return a + (b - a) * smooth;
    }
  }
  return 0;
}

}  // namespace

void Voice::start(const Sound& sound, int sound_index, float pitch, float gain, std::uint32_t seed,
                  int sample_rate, std::uint64_t serial) {
  sound_ = &sound;
  index_ = sound_index;
  pitch_ = pitch;
  gain_ = gain;
  seed_ = seed;
  rate_ = sample_rate;
  serial_ = serial;
  n_ = 0;
  end_ = static_cast<std::int64_t>(std::ceil(sound.duration() * rate_));
  // A held sound needs hold_for() before its first sample, or advance() releases it at once.
  hold_left_ = 0;
  fade_ = 0;
  // The positive step also ends any releasing state left from the last use; at 48000 Hz it is 1/96
  // a sample.
  fade_step_ = 1.0f / (kFadeInSeconds * static_cast<float>(rate_));
  ic1_ = ic2_ = 0;
}

void Voice::release(float seconds) {
  if (!active()) return;
  // The more negative step is the faster fade, so min keeps it: after a 0.04 s release (-1/1920 at
  // 48000 Hz), one of 0.3 s changes nothing. Zero seconds gives a step of -1, silence at the next
  // sample.
  fade_step_ = std::min(fade_step_, -1.0f / std::max(1.0f, seconds * static_cast<float>(rate_)));
}

void Voice::synthesise(float* buf, int n, double lt0) {
  const Sound& s = *sound_;
  for (size_t k = 0; k < s.tones.size(); ++k) {
    const Tone& tone = s.tones[k];
    const double tt0 = lt0 - tone.at;
    // Samples to wait before the tone begins: at 48000 Hz, 0.0002 s early is 9.6 samples, so it
    // enters at index 10.
    const int first = tt0 >= 0 ? 0 : static_cast<int>(std::ceil(-tt0 * rate_));
    if (first >= n) continue;
    int last = n;  // one past the last sample this tone sounds in
    if (tone.length > 0)
      last = std::min(n, static_cast<int>(std::ceil((tone.length - tt0) * rate_)));
    if (last <= first) continue;
    const double ta = tt0 + first / rate_, tb = tt0 + last / rate_;
    const float env_a = envelope(tone, ta), env_b = envelope(tone, tb);
    double cycles = 0, hz = 0, unused = 0;
    phase_at(tone, ta, pitch_, cycles, unused);
    // The pitch at the middle of the span serves for all of it; the next chunk starts again from
    // the exact phase, so the error does not build up.
    phase_at(tone, 0.5 * (ta + tb), pitch_, unused, hz);
    const double step = hz / rate_;
    // Each tone gets its own seed, so two noise tones in one sound do not move in step.
    const std::uint32_t tone_seed = seed_ + static_cast<std::uint32_t>(k) * 0x632BE5ABu;
    const float env_step = (env_b - env_a) / static_cast<float>(last - first);
    const bool tabled = tone.wave != Wave::sine && tone.wave != Wave::noise;
    const WaveTables::Pick tables =
        tabled ? WaveTables::get().pick(tone.wave, step) : WaveTables::Pick{};
    for (int i = first; i < last; ++i) {
      const float env = env_a + env_step * static_cast<float>(i - first);
      buf[i] += wave_at(tone.wave, cycles, tables, tone_seed) * tone.gain * env;
      cycles += step;
    }
  }
}

void Voice::update_filter(double t) {
  const Filter& f = sound_->filter;
  double fc = f.cutoff;
  if (f.cutoff_end > 0 && f.glide > 0)
    fc = f.cutoff * std::pow(static_cast<double>(f.cutoff_end) / f.cutoff,
                             std::min(t, static_cast<double>(f.glide)) / f.glide);
  // The tangent below grows without bound as the cutoff nears half the sample rate.
  fc = std::min(fc, rate_ * 0.45);
  const double g = std::tan(kTwoPi * 0.5 * fc / rate_);
  k_ = static_cast<float>(1.0 / f.resonance);
  a1_ = static_cast<float>(1.0 / (1.0 + g * (g + k_)));
  a2_ = static_cast<float>(g * a1_);
  a3_ = static_cast<float>(g * a2_);
}

float Voice::filter(float x) {
  const FilterMode mode = sound_->filter.mode;
  if (mode == FilterMode::none) return x;
  const float v3 = x - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // The two integrators' memory for the next sample; both must be updated from this sample's v1
  // and v2, whichever output is chosen.
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  switch (mode) {
    case FilterMode::lowpass:
      return v2;
    case FilterMode::bandpass:
      return v1;
    case FilterMode::highpass:
      return x - k_ * v1 - v2;
    case FilterMode::none:
      break;
  }
  return x;
}

void Voice::mix(float* out, int frames) {
  int done = 0;
  while (done < frames && active()) {
    const Sound& s = *sound_;
    const double t0 = static_cast<double>(n_) / rate_;
    int n = std::min(kChunk, frames - done);
    double lt0 = t0;
    if (s.loop > 0) {
      // A chunk never runs over the loop's end, so each one reads a single pass of the tones.
      lt0 = std::fmod(t0, static_cast<double>(s.loop));
      const auto left = static_cast<int>(std::ceil((s.loop - lt0) * rate_));
      // At least one sample, so that rounding at the loop's end cannot stall mix().
      n = std::clamp(left, 1, n);
    }
    float chunk[kChunk] = {};
    synthesise(chunk, n, lt0);
    // Takes the time since the start, not lt0, so a cutoff glide runs once and does not restart
    // with each loop.
    if (s.filter.mode != FilterMode::none) update_filter(t0);
    const float gain = s.gain * gain_;
    int i = 0;
    // advance() may clear sound_, which filter() reads, so activity is checked before each sample.
    for (; i < n && active(); ++i) {
      fade_ = std::clamp(fade_ + fade_step_, 0.0f, 1.0f);
      out[done + i] += filter(chunk[i]) * gain * fade_;
      advance(1);
    }
    done += i;
  }
}

void Voice::skip(int frames) {
  for (int i = 0; i < frames && active(); ++i) {
    // The fade moves on as in mix(), so a released voice still finishes while its channel is
    // silent.
    fade_ = std::clamp(fade_ + fade_step_, 0.0f, 1.0f);
    advance(1);
  }
}

void Voice::advance(int frames) {
  n_ += frames;
  if (sound_->held) {
    hold_left_ -= frames;
    if (hold_left_ <= 0 && !releasing()) release(0.04f);
  }
  // Held and looping sounds ignore end_ and stop only through a release.
  const bool one_shot = !sound_->held && !(sound_->loop > 0);
  if ((releasing() && fade_ <= 0) || (one_shot && n_ >= end_)) {
    sound_ = nullptr;
    index_ = -1;
  }
}

}  // namespace tr
