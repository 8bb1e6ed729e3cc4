#include "app/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/sound_settings.h"
#include "platform/app/engine.h"
#include "platform/audio/mixer.h"

namespace tr {

namespace {

// Two coins closer than this make a run.
constexpr double kCoinRunGap = 0.3;
// A shave keeps the buzz alive this long; shaves come every physics step while the hair
// touches the trimmer.
constexpr float kBuzzHold = 0.1f;

float midi(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

Sound named(const char* name) {
  Sound s;
  s.name = name;
  return s;
}

Filter filter(FilterMode mode, float cutoff, float cutoff_end = 0, float glide = 0) {
  Filter f;
  f.mode = mode;
  f.cutoff = cutoff;
  f.cutoff_end = cutoff_end;
  f.glide = glide;
  return f;
}

Tone tone(float at, float length, Wave wave, float freq, float gain) {
  Tone t;
  t.at = at;
  t.length = length;
  t.wave = wave;
  t.freq = freq;
  t.gain = gain;
  return t;
}

// A struck tone: quick rise, exponential fall, short release.
Tone struck(float at, float length, Wave wave, float freq, float gain, float decay) {
  Tone t = tone(at, length, wave, freq, gain);
  t.attack = 0.002f;
  t.decay = decay;
  t.release = std::min(0.03f, length * 0.3f);
  return t;
}

Sound snip() {
  Sound s = named("snip");
  // Two blades meeting: a bright click, then the closing shear a moment later.
  for (float at : {0.0f, 0.055f}) {
    s.tones.push_back(struck(at, 0.045f, Wave::noise, 9000, 0.9f, 0.008f));
    Tone ring = struck(at, 0.05f, Wave::square, 2600, 0.25f, 0.01f);
    ring.freq_end = 1900;
    s.tones.push_back(ring);
  }
  s.filter = filter(FilterMode::highpass, 1200);
  s.gain = 0.7f;
  return s;
}

Sound buzz() {
  Sound s = named("buzz");
  s.held = true;
  Tone motor = tone(0, 0, Wave::saw, 118, 0.55f);
  motor.attack = 0.02f;
  motor.tremolo_hz = 28;
  motor.tremolo_depth = 0.45f;
  Tone blade = tone(0, 0, Wave::square, 236, 0.15f);
  blade.attack = 0.02f;
  Tone rattle = tone(0, 0, Wave::noise, 3000, 0.12f);
  rattle.attack = 0.02f;
  rattle.tremolo_hz = 28;
  rattle.tremolo_depth = 0.8f;
  s.tones = {motor, blade, rattle};
  s.filter = filter(FilterMode::lowpass, 2200);
  s.filter.resonance = 1.2f;
  s.gain = 0.85f;
  return s;
}

Sound whoosh() {
  Sound s = named("whoosh");
  Tone air = tone(0, 0.55f, Wave::noise, 7000, 0.9f);
  air.attack = 0.18f;
  air.release = 0.32f;
  s.tones = {air};
  s.filter = filter(FilterMode::bandpass, 350, 2600, 0.4f);
  s.filter.resonance = 1.4f;
  s.gain = 0.6f;
  return s;
}

Sound pop() {
  Sound s = named("pop");
  Tone body = struck(0, 0.1f, Wave::sine, 380, 0.8f, 0.03f);
  body.freq_end = 1150;
  Tone shine = struck(0, 0.08f, Wave::triangle, 760, 0.2f, 0.025f);
  shine.freq_end = 2300;
  s.tones = {body, shine, struck(0, 0.012f, Wave::noise, 6000, 0.3f, 0.003f)};
  s.gain = 0.8f;
  return s;
}

Sound thud() {
  Sound s = named("thud");
  Tone body = struck(0, 0.3f, Wave::sine, 140, 1.0f, 0.09f);
  body.freq_end = 45;
  s.tones = {body, struck(0, 0.08f, Wave::noise, 500, 0.5f, 0.02f)};
  s.filter = filter(FilterMode::lowpass, 900);
  s.gain = 0.6f;
  return s;
}

Sound coin() {
  Sound s = named("coin");
  // The classic two-note pickup, B5 then E6, with a soft bell octave above.
  s.tones = {struck(0, 0.08f, Wave::triangle, midi(83), 0.7f, 0.05f),
             struck(0.07f, 0.38f, Wave::triangle, midi(88), 0.8f, 0.12f),
             struck(0.07f, 0.3f, Wave::sine, midi(100), 0.2f, 0.08f)};
  s.gain = 0.75f;
  return s;
}

Sound launch() {
  Sound s = named("launch");
  Tone rise = tone(0, 0.65f, Wave::saw, 90, 0.6f);
  rise.freq_end = 720;
  rise.attack = 0.02f;
  rise.release = 0.18f;
  Tone air = tone(0, 0.65f, Wave::noise, 2000, 0.35f);
  air.freq_end = 9000;
  air.attack = 0.05f;
  air.release = 0.25f;
  s.tones = {rise, air};
  s.filter = filter(FilterMode::lowpass, 600, 4500, 0.6f);
  s.gain = 0.7f;
  return s;
}

Sound fanfare() {
  Sound s = named("fanfare");
  // G4 C5 E5 G5 rising, then a held C major chord.
  const int run[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) {
    const float at = 0.12f * static_cast<float>(i);
    s.tones.push_back(struck(at, 0.13f, Wave::square, midi(run[i]), 0.35f, 0.2f));
    s.tones.push_back(struck(at, 0.13f, Wave::triangle, midi(run[i]), 0.4f, 0.2f));
  }
  for (int note : {72, 76, 79, 84}) {
    Tone held = struck(0.5f, 1.1f, Wave::square, midi(note), 0.22f, 0.6f);
    held.release = 0.3f;
    held.tremolo_hz = 5.5f;
    held.tremolo_depth = 0.15f;
    s.tones.push_back(held);
  }
  s.filter = filter(FilterMode::lowpass, 3200);
  s.gain = 0.65f;
  return s;
}

Sound sad_fall() {
  Sound s = named("sad_fall");
  // Four falling steps, the last one sagging and wobbling.
  const int steps[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    Tone t = tone(0.36f * static_cast<float>(i), 0.32f, Wave::saw, midi(steps[i]), 0.6f);
    t.attack = 0.03f;
    t.release = 0.08f;
    s.tones.push_back(t);
  }
  Tone last = tone(1.08f, 1.0f, Wave::saw, midi(64), 0.6f);
  last.freq_end = midi(60);
  last.attack = 0.03f;
  last.release = 0.4f;
  last.tremolo_hz = 6;
  last.tremolo_depth = 0.35f;
  s.tones.push_back(last);
  s.filter = filter(FilterMode::lowpass, 1400, 500, 2.0f);
  s.gain = 1.1f;
  return s;
}

// Eight seconds at 120 beats a minute: C, G, A minor, F, each a bar of eighth-note arpeggio
// over a soft bass, with a light tick on the off-beats.
Sound music() {
  Sound s = named("music");
  s.loop = 8.0f;
  const int roots[] = {60, 55, 57, 53};
  const int thirds[] = {4, 4, 3, 4};
  constexpr float kEighth = 0.25f;
  for (int bar = 0; bar < 4; ++bar) {
    const int r = roots[bar];
    const int pattern[] = {0, thirds[bar], 7, 12, 7 + 12, 12, 7, thirds[bar]};
    const float start = 2.0f * static_cast<float>(bar);
    for (int i = 0; i < 8; ++i) {
      const float at = start + kEighth * static_cast<float>(i);
      s.tones.push_back(struck(at, 0.23f, Wave::triangle, midi(r + pattern[i]), 0.35f, 0.12f));
      if (i % 2 == 1) s.tones.push_back(struck(at, 0.04f, Wave::noise, 9000, 0.08f, 0.01f));
    }
    for (int beat : {0, 2}) {
      const float at = start + 0.5f * static_cast<float>(beat);
      Tone bass = struck(at, 0.9f, Wave::sine, midi(r - 24), 0.7f, 0.45f);
      bass.release = 0.1f;
      s.tones.push_back(bass);
    }
  }
  s.gain = 0.8f;
  return s;
}

}  // namespace

SoundBank game_sound_bank() {
  SoundBank bank;
  bank.sounds = {snip(), buzz(),   whoosh(),  pop(),      thud(),
                 coin(), launch(), fanfare(), sad_fall(), music()};
  bank.music = "music";
  return bank;
}

bool SoundCues::first_this_step(const char* sound) {
  if (time_->fixed_step_count != step_) {
    step_ = time_->fixed_step_count;
    played_this_step_.clear();
  }
  for (const char* s : played_this_step_)
    if (std::strcmp(s, sound) == 0) return false;
  played_this_step_.push_back(sound);
  return true;
}

void SoundCues::hear(const std::string& note) {
  auto once = [&](const char* sound, float pitch = 1) {
    if (first_this_step(sound)) mixer_->play(sound, pitch);
  };
  if (note == "cut") {
    once("snip");
  } else if (note == "shave") {
    mixer_->hold("buzz", kBuzzHold);
  } else if (note == "blow") {
    once("whoosh");
  } else if (note == "balm") {
    once("pop");
  } else if (note == "stickman_down" || note == "afroman_down") {
    once("thud");
  } else if (note == "coin_counted") {
    const double now = time_->time;
    coin_run_ = now - last_coin_ < kCoinRunGap ? std::min(coin_run_ + 1, 12) : 0;
    last_coin_ = now;
    once("coin", std::pow(2.0f, static_cast<float>(coin_run_) / 12.0f));
  } else if (note == "boss_launch") {
    once("launch");
  } else if (note.rfind("boss_land:", 0) == 0) {
    once("thud", 0.7f);
  }
}

std::vector<std::string> install_game_sounds(Engine& engine) {
  auto problems = engine.audio().set_bank(game_sound_bank());
  apply_sound_settings(engine.audio(), read_sound_settings(engine.store()));
  auto cues = std::make_shared<SoundCues>(engine.audio(), engine.time());
  engine.listen_to_notes([cues](const std::string& note) { cues->hear(note); });
  return problems;
}

}  // namespace tr
