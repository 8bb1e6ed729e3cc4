// Small makers of tones and sounds, shared by the game's effects (game_sounds.cpp) and its
// music (game_music.cpp), so each sound reads as a short list of its parts.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/audio/sound.h"

namespace tr::sound_design {

inline float midi(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

inline Sound named(const char* name) {
  Sound s;
  s.name = name;
  return s;
}

inline Filter filter(FilterMode mode, float cutoff, float cutoff_end = 0, float glide = 0,
                     float resonance = 0.7f) {
  Filter f;
  f.mode = mode;
  f.cutoff = cutoff;
  f.cutoff_end = cutoff_end;
  f.glide = glide;
  f.resonance = resonance;
  return f;
}

inline Tone tone(float at, float length, Wave wave, float freq, float gain) {
  Tone t;
  t.at = at;
  t.length = length;
  t.wave = wave;
  t.freq = freq;
  t.gain = gain;
  return t;
}

// A struck tone: quick rise, exponential fall, short release.
inline Tone struck(float at, float length, Wave wave, float freq, float gain, float decay) {
  Tone t = tone(at, length, wave, freq, gain);
  t.attack = 0.002f;
  t.decay = decay;
  t.release = std::min(0.03f, length * 0.3f);
  return t;
}

// A struck tone whose pitch falls (or rises) to `freq_end`.
inline Tone swept(float at, float length, Wave wave, float freq, float freq_end, float gain,
                  float decay) {
  Tone t = struck(at, length, wave, freq, gain, decay);
  t.freq_end = freq_end;
  return t;
}

}  // namespace tr::sound_design
