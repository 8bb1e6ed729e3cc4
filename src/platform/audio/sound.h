// Sounds made in code, no recorded files: a sound is a few tones (an oscillator or noise with a
// pitch glide and an envelope) through one optional filter. The game describes its sounds once,
// as a SoundBank, and hands the bank to the mixer before the audio device starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tr {

// Noise is value noise: random levels `freq` times a second, joined smoothly, so its pitch
// sets its colour (low freq: a rumble, high: a hiss).
enum class Wave : std::uint8_t { sine, triangle, square, saw, noise };

struct Tone {
  float at = 0;         // seconds from the sound's start
  float length = 0.1f;  // seconds; 0: for as long as a held sound is kept alive
  Wave wave = Wave::sine;
  float freq = 440;    // Hz at the start
  float freq_end = 0;  // Hz at the end of `length`, reached exponentially; 0: no glide
  float gain = 1;
  // Rise and fall take at least 2 ms each, so no tone starts or ends with a click.
  float attack = 0.005f;  // seconds of rise from silence
  float decay = 0;        // time constant (s) of an exponential fall after the attack; 0: none
  float release = 0.01f;  // seconds of fall to silence before `length` ends
  float tremolo_hz = 0;   // amplitude wobble, a trimmer's rattle
  float tremolo_depth = 0;
};

enum class FilterMode : std::uint8_t { none, lowpass, bandpass, highpass };

struct Filter {
  FilterMode mode = FilterMode::none;
  float cutoff = 1000;   // Hz at the sound's start
  float cutoff_end = 0;  // Hz after `glide` seconds; 0: no glide
  float glide = 0;
  float resonance = 0.7f;  // Q
};

struct Sound {
  std::string name;
  std::vector<Tone> tones;
  Filter filter;
  float gain = 1;
  bool held = false;  // sounds while kept alive by Mixer::hold, then fades out
  // A piece of music: it plays on the music channel in place of the one before, which fades
  // out over `fade` seconds. One that loops plays until the next; one that does not (a sting)
  // plays once and leaves silence.
  bool music = false;
  float loop = 0;  // > 0: the tones repeat every `loop` seconds (music only)
  float fade = 0.3f;

  // Seconds until the last tone has ended (a held tone of length 0 counts as its attack).
  float duration() const;
};

struct SoundBank {
  std::vector<Sound> sounds;
  std::string music;  // the music playing from the start; empty: none until asked for
};

// Problems with a bank, each naming the sound, the tone and the field
// ("coin: tones[1].freq: expected 20..20000 Hz"). Empty when the bank can be played.
std::vector<std::string> check_bank(const SoundBank& bank);

}  // namespace tr
