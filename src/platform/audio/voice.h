// Voice: one playing sound, rendered sample by sample on the audio thread. The mixer owns a
// fixed pool of them, so starting a sound allocates nothing. A voice fades in over a few
// milliseconds and fades out when released, so it never starts or stops with a click.
#pragma once

#include <cstdint>

#include "platform/audio/sound.h"

namespace tr {

class Voice {
 public:
  // `seed` makes the noise of this voice; the same seed gives the same samples.
  void start(const Sound& sound, int sound_index, float pitch, float gain, std::uint32_t seed,
             int sample_rate, std::uint64_t serial);
  bool active() const { return sound_ != nullptr; }
  int sound_index() const { return index_; }
  std::uint64_t serial() const { return serial_; }
  bool releasing() const { return fade_step_ < 0; }
  // 0..1 through its fades in and out.
  float level() const { return fade_; }

  // Adds the next `frames` samples into `out`.
  void mix(float* out, int frames);
  // Advances without synthesising: a silent channel keeps its music's place.
  void skip(int frames);
  // Fades to silence over `seconds` (from full level), then stops; a faster fade under way
  // keeps its pace.
  void release(float seconds);
  // A held sound stays for `samples` more samples, then fades out.
  void hold_for(std::int64_t samples) { hold_left_ = samples; }

 private:
  // Adds the tones' next `n` samples, from `lt0` seconds into the sound (or its loop), to buf.
  void synthesise(float* buf, int n, double lt0);
  void update_filter(double t);
  float filter(float x);
  void advance(int frames);

  const Sound* sound_ = nullptr;
  int index_ = -1;
  float pitch_ = 1, gain_ = 1;
  std::uint32_t seed_ = 0;
  double rate_ = 48000;
  std::uint64_t serial_ = 0;
  std::int64_t n_ = 0;    // samples played
  std::int64_t end_ = 0;  // samples until a one-shot sound has ended
  std::int64_t hold_left_ = 0;
  float fade_ = 0, fade_step_ = 0;
  // The filter's state (a state-variable filter) and its coefficients.
  float ic1_ = 0, ic2_ = 0;
  float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 0;
};

}  // namespace tr
