#include "app/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/game_music.h"
#include "app/sound_design.h"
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

using namespace sound_design;

// A phone speaker plays little below 300 Hz, so every effect speaks in the mid range: what
// it has lower is body for headphones only. Impacts open on a short bright slap.

Sound snip() {
  Sound s = named("snip");
  // Two blades meeting: a bright click with a metal ring, then the closing shear.
  s.tones = {struck(0, 0.04f, Wave::noise, 16000, 0.7f, 0.015f),
             swept(0, 0.05f, Wave::sine, 3150, 2900, 0.4f, 0.03f),
             swept(0, 0.05f, Wave::sine, 4720, 4400, 0.3f, 0.025f)};
  Tone shear = tone(0.035f, 0.09f, Wave::noise, 11000, 0.7f);
  shear.attack = 0.004f;
  shear.decay = 0.08f;
  shear.release = 0.02f;
  s.tones.push_back(shear);
  s.tones.push_back(swept(0.035f, 0.09f, Wave::sine, 3800, 3400, 0.3f, 0.05f));
  s.filter = filter(FilterMode::highpass, 1500);
  s.gain = 1.2f;
  return s;
}

Sound buzz() {
  Sound s = named("buzz");
  s.held = true;
  // A motor a little out of tune with itself and the blades' chatter, low-passed with a
  // presence peak: a whine high enough for a phone to play its fundamental.
  Tone motor = tone(0, 0, Wave::saw, 330, 0.6f);
  motor.tremolo_hz = 30;
  motor.tremolo_depth = 0.3f;
  Tone beat = tone(0, 0, Wave::saw, 334, 0.2f);
  Tone chatter = tone(0, 0, Wave::noise, 6000, 0.25f);
  chatter.tremolo_hz = 30;
  chatter.tremolo_depth = 0.8f;
  s.tones = {motor, beat, chatter};
  for (Tone& t : s.tones)
    t.attack = 0.02f;
  s.filter = filter(FilterMode::lowpass, 2500, 0, 0, 1.2f);
  s.gain = 0.9f;
  return s;
}

Sound whoosh() {
  Sound s = named("whoosh");
  Tone air = tone(0, 0.55f, Wave::noise, 7000, 0.9f);
  air.attack = 0.18f;
  air.release = 0.32f;
  s.tones = {air};
  s.filter = filter(FilterMode::bandpass, 450, 2800, 0.4f, 1.4f);
  s.gain = 0.6f;
  return s;
}

Sound pop() {
  Sound s = named("pop");
  s.tones = {swept(0, 0.1f, Wave::sine, 380, 1150, 0.8f, 0.03f),
             swept(0, 0.08f, Wave::triangle, 760, 2300, 0.2f, 0.025f),
             struck(0, 0.012f, Wave::noise, 6000, 0.3f, 0.003f)};
  s.gain = 0.8f;
  return s;
}

// An impact's first few milliseconds: a bright slap with a crack at 2.6 and 4.1 kHz in it.
void slap(Sound& s, float gain) {
  s.tones.push_back(struck(0, 0.03f, Wave::noise, 12000, gain, 0.01f));
  s.tones.push_back(struck(0, 0.03f, Wave::sine, 2600, 0.8f * gain, 0.008f));
  s.tones.push_back(struck(0, 0.02f, Wave::sine, 4100, 0.5f * gain, 0.006f));
}

// The body of an impact follows the slap by a few milliseconds, so the slap is heard first
// and the two still make one hit.
Tone after_slap(Tone t) {
  t.at += 0.01f;
  t.attack = 0.006f;
  return t;
}

// A stickman or afroman knocked down: a slap, a hollow knock and a short body.
Sound thud() {
  Sound s = named("thud");
  slap(s, 1.0f);
  s.tones.push_back(after_slap(swept(0, 0.12f, Wave::triangle, 620, 300, 0.6f, 0.04f)));
  s.tones.push_back(after_slap(struck(0, 0.07f, Wave::noise, 2200, 0.4f, 0.025f)));
  s.tones.push_back(after_slap(swept(0, 0.2f, Wave::sine, 220, 110, 0.3f, 0.05f)));
  s.filter = filter(FilterMode::highpass, 180);
  s.gain = 1.1f;
  return s;
}

// The boss dropping onto a finish step: a bigger slap, a crunch that scatters, a low knock.
Sound slam() {
  Sound s = named("slam");
  slap(s, 1.2f);
  Tone rattle = struck(0.04f, 0.3f, Wave::noise, 3500, 0.45f, 0.1f);
  rattle.tremolo_hz = 22;
  rattle.tremolo_depth = 0.6f;
  s.tones.push_back(after_slap(struck(0, 0.2f, Wave::noise, 1800, 0.5f, 0.06f)));
  s.tones.push_back(after_slap(swept(0, 0.25f, Wave::triangle, 420, 190, 0.7f, 0.07f)));
  s.tones.push_back(after_slap(swept(0, 0.4f, Wave::sine, 130, 55, 0.25f, 0.1f)));
  s.tones.push_back(rattle);
  s.filter = filter(FilterMode::highpass, 150);
  s.gain = 1.1f;
  return s;
}

Sound coin() {
  Sound s = named("coin");
  // The classic two-note pickup, B5 then E6, with a bell an octave above.
  s.tones = {struck(0, 0.08f, Wave::triangle, midi(83), 0.7f, 0.05f),
             struck(0.07f, 0.38f, Wave::triangle, midi(88), 0.8f, 0.12f),
             struck(0.07f, 0.3f, Wave::sine, midi(100), 0.25f, 0.08f)};
  s.gain = 0.9f;
  return s;
}

// The runner's strike on the boss: a whack, then the boss rising away.
Sound launch() {
  Sound s = named("launch");
  slap(s, 1.5f);
  Tone rise = tone(0.006f, 0.6f, Wave::saw, 180, 0.4f);
  rise.freq_end = 900;
  rise.attack = 0.03f;
  rise.release = 0.2f;
  Tone air = tone(0.006f, 0.6f, Wave::noise, 3000, 0.35f);
  air.freq_end = 12000;
  air.attack = 0.05f;
  air.release = 0.25f;
  s.tones.push_back(after_slap(swept(0, 0.08f, Wave::triangle, 700, 350, 0.6f, 0.025f)));
  s.tones.push_back(rise);
  s.tones.push_back(air);
  s.filter = filter(FilterMode::lowpass, 6000, 9000, 0.5f);
  s.gain = 0.8f;
  return s;
}

}  // namespace

SoundBank game_sound_bank() {
  SoundBank bank;
  bank.sounds = {snip(), buzz(), whoosh(), pop(), thud(), slam(), coin(), launch()};
  for (Sound& piece : game_music())
    bank.sounds.push_back(std::move(piece));
  bank.music = "title";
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
  } else if (note == "stickman_down") {
    once("thud");
  } else if (note == "afroman_down") {
    // An afroman is bigger than a stickman: the landing's slam, higher, as a whack.
    once("slam", 1.5f);
  } else if (note == "coin_counted") {
    const double now = time_->time;
    coin_run_ = now - last_coin_ < kCoinRunGap ? std::min(coin_run_ + 1, 12) : 0;
    last_coin_ = now;
    once("coin", std::pow(2.0f, static_cast<float>(coin_run_) / 12.0f));
  } else if (note == "boss_launch") {
    once("launch");
    mixer_->play("finale");
  } else if (note.rfind("boss_land:", 0) == 0) {
    once("slam");
  } else if (note.rfind("level_built:", 0) == 0) {
    mixer_->play("run");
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
