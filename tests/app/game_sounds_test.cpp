// The game's sounds, rendered through the mixer: every effect carries on a phone speaker (most
// of it between 300 Hz and 8 kHz), stands over the music and ends in silence; impacts open on
// a mid-range slap; the warnings are the loudest and the lose sting no louder than the win;
// the music carries above 300 Hz and changes without a click. The cues turn each game note
// into its sound, once a step, and into the music of the moment; coins in quick succession
// climb in pitch; a trimmer buzzes while shaves keep coming; the content's sound names exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_sounds.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_meter.h"
#include "platform/core/time.h"
#include "support/samples.h"

namespace tr {
namespace {

constexpr int kRate = 48000;
constexpr int kStepFrames = kRate / 50;  // one physics step of sound

using test::peak;

struct Rig {
  explicit Rig(bool music = false) {
    EXPECT_TRUE(mixer.set_bank(game_sound_bank()).empty());
    mixer.set_muted(Channel::music, !music);
    mixer.start(kRate);
  }
  std::vector<float> render(float seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    mixer.render(out.data(), static_cast<int>(out.size()));
    return out;
  }
  // One physics step: the notes are heard, the clock moves on, a step of sound is rendered.
  void step(std::vector<float>& out, std::initializer_list<const char*> notes = {}) {
    for (const char* n : notes)
      cues.hear(n);
    ++time.fixed_step_count;
    time.time += 0.02;
    const size_t at = out.size();
    out.resize(at + kStepFrames);
    mixer.render(out.data() + at, kStepFrames);
  }
  Mixer mixer;
  Time time;
  SoundCues cues{mixer, time};
};

// One sound of the bank alone through the mixer, as the game mixes it: an effect on the
// effects channel, a piece of music on the music channel once that has risen. Its own length
// (a loop once through, a held sound for a second), then `tail` seconds after.
std::vector<float> alone(const Sound& s, float tail = 0) {
  SoundBank bank = game_sound_bank();
  bank.music.clear();
  Mixer mixer;
  EXPECT_TRUE(mixer.set_bank(bank).empty());
  mixer.set_muted(Channel::music, !s.music);
  mixer.set_muted(Channel::effects, s.music);
  mixer.start(kRate);
  std::vector<float> out(kRate / 2);
  if (s.music) mixer.render(out.data(), static_cast<int>(out.size()));
  if (s.held)
    mixer.hold(s.name, 1);
  else
    mixer.play(s.name);
  out.resize(static_cast<size_t>(((s.held ? 1 : s.duration()) + tail) * kRate));
  mixer.render(out.data(), static_cast<int>(out.size()));
  return out;
}

// Its loudness on a phone speaker: the RMS after a 300 Hz high-pass, in dB.
double phone_loudness(const std::vector<float>& s) {
  return decibels(rms_of(high_passed(s, kRate, 300)));
}

const Sound& sound_named(const SoundBank& bank, const std::string& name) {
  for (const Sound& s : bank.sounds)
    if (s.name == name) return s;
  ADD_FAILURE() << "no sound " << name;
  return bank.sounds.front();
}

TEST(GameSounds, EveryEffectCarriesOnAPhoneSpeakerAndEndsInSilence) {
  const SoundBank bank = game_sound_bank();
  ASSERT_TRUE(check_bank(bank).empty());
  double loudest_music = -200;
  for (const char* piece : {"title", "run", "finale"})
    loudest_music = std::max(loudest_music, phone_loudness(alone(sound_named(bank, piece))));
  EXPECT_GT(loudest_music, -40) << "the music is heard on a phone";
  for (const Sound& s : bank.sounds) {
    if (s.music) continue;
    SCOPED_TRACE(s.name);
    const auto out = alone(s, 0.3f);
    test::expect_within_one(out);
    const auto own = test::slice(out, 0, out.size() - static_cast<size_t>(0.3 * kRate));
    EXPECT_GE(energy_share(own, kRate, 300, 8000), 0.6) << "most of it where a phone plays";
    EXPECT_GT(phone_loudness(own), loudest_music + 8) << "it stands over the music";
    EXPECT_LT(std::abs(out.front()), 0.01f);
    EXPECT_EQ(peak(out, out.size() - kRate / 10), 0.0f) << "still sounding after its end";
  }
}

TEST(GameSounds, ImpactsOpenWithAMidRangeTransient) {
  // The first 15 ms of a knock-down, the boss's landing and the strike: a slap that a phone
  // plays, well above its body.
  const SoundBank bank = game_sound_bank();
  for (const char* name : {"thud", "slam", "launch"}) {
    SCOPED_TRACE(name);
    const auto out = alone(sound_named(bank, name));
    const auto onset = test::slice(out, 0, kRate * 15 / 1000);
    EXPECT_GE(energy_share(onset, kRate, 1000, 8000), 0.5);
    EXPECT_GT(phone_loudness(onset), phone_loudness(out) + 3);
  }
}

TEST(GameSounds, TheWarningsAreTheLoudestAndTheLoseStingNoLouderThanTheWin) {
  const SoundBank bank = game_sound_bank();
  double quietest_warning = 0;
  for (const char* warning : {"snip", "buzz"})
    quietest_warning =
        std::min(quietest_warning, phone_loudness(alone(sound_named(bank, warning))));
  for (const Sound& s : bank.sounds) {
    if (s.music || s.name == "snip" || s.name == "buzz") continue;
    SCOPED_TRACE(s.name);
    EXPECT_LT(phone_loudness(alone(s)), quietest_warning - 1);
  }
  const auto win = alone(sound_named(bank, "fanfare")), lose = alone(sound_named(bank, "sad_fall"));
  EXPECT_LE(rms_of(lose), rms_of(win));
  EXPECT_LE(phone_loudness(lose), phone_loudness(win));
}

TEST(GameSounds, EveryPieceOfMusicCarriesAboveThreeHundredHertz) {
  const SoundBank bank = game_sound_bank();
  int pieces = 0;
  for (const Sound& s : bank.sounds) {
    if (!s.music) continue;
    SCOPED_TRACE(s.name);
    ++pieces;
    const auto out = alone(s, 0.5f);
    test::expect_within_one(out);
    EXPECT_GE(energy_share(out, kRate, 300, kRate), 0.4);
    if (s.loop > 0) {
      EXPECT_GT(peak(out, out.size() - kRate / 4), 0.02f) << "a loop goes on";
    } else {
      EXPECT_EQ(peak(out, out.size() - kRate / 10), 0.0f) << "a sting ends";
    }
  }
  EXPECT_EQ(pieces, 5) << "title, run, finale and the two stings";
}

TEST(GameSounds, TheMusicChangesWithoutAClick) {
  // Each change the game makes, at several moments of the piece playing: the step between
  // neighbouring samples stays within what the two pieces make on their own.
  struct Change {
    const char* from;
    const char* to;
  };
  const Change changes[] = {{"title", "run"},    {"run", "finale"},  {"finale", "fanfare"},
                            {"run", "sad_fall"}, {"fanfare", "run"}, {"sad_fall", "run"}};
  auto render = [](const char* first, const char* second, int switch_step) {
    Rig rig(true);
    std::vector<float> out;
    rig.mixer.play(first);
    for (int step = 0; step < switch_step + 40; ++step) {
      if (step == switch_step && second) rig.mixer.play(second);
      rig.step(out);
    }
    return out;
  };
  for (const Change& c : changes) {
    for (int switch_step : {30, 47, 61}) {
      SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " at step " << switch_step);
      const auto both = render(c.from, c.to, switch_step);
      const auto before = render(c.from, nullptr, switch_step);
      const auto after = render(c.to, nullptr, 40);
      const size_t at = static_cast<size_t>(switch_step) * kStepFrames;
      const float own = test::max_step(before, at, at + 20 * kStepFrames) +
                        test::max_step(after, 20 * kStepFrames);
      EXPECT_LE(test::max_step(both, at - kStepFrames, at + 20 * kStepFrames), 1.1f * own);
    }
  }
}

TEST(GameSounds, EachNoteSoundsOnceAStep) {
  struct Case {
    const char* note;
    const char* sound;  // nullptr: a note with no effect
    float pitch;
    const char* music;  // the music it brings in, or nullptr
  };
  const Case cases[] = {
      {"cut", "snip", 1, nullptr},
      {"blow", "whoosh", 1, nullptr},
      {"balm", "pop", 1, nullptr},
      {"stickman_down", "thud", 1, nullptr},
      {"afroman_down", "slam", 1.5f, nullptr},
      {"boss_launch", "launch", 1, "finale"},
      {"boss_land:3.5", "slam", 1, nullptr},
      {"coin_counted", "coin", 1, nullptr},
      {"level_built:3", nullptr, 1, "run"},
      {"saved", nullptr, 1, nullptr},
      {"trim", nullptr, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Heard twice in one step, as the cutters note it, then again a step later; over the
    // title music, which goes on unless the note changes it.
    Rig cued(true), played(true);
    std::vector<float> a, b;
    cued.step(a, {c.note, c.note});
    if (c.sound) played.mixer.play(c.sound, c.pitch);
    if (c.music) played.mixer.play(c.music);
    played.step(b);
    for (int i = 0; i < 30; ++i) {
      cued.step(a);
      played.step(b);
    }
    EXPECT_EQ(a, b);
    Rig title_only(true);
    std::vector<float> t;
    for (int i = 0; i < 31; ++i)
      title_only.step(t);
    if (c.sound || c.music) {
      EXPECT_NE(a, t);
    } else {
      EXPECT_EQ(a, t);
    }
  }
}

TEST(GameSounds, CoinsInQuickSuccessionClimbAnOctaveAtMost) {
  Rig rig;
  std::vector<float> out;
  std::vector<int> runs;
  auto coin_then_wait = [&](int steps) {
    rig.step(out, {"coin_counted"});
    runs.push_back(rig.cues.coin_run());
    for (int i = 1; i < steps; ++i)
      rig.step(out);
  };
  for (int i = 0; i < 15; ++i)
    coin_then_wait(5);  // a coin every 0.1 s
  coin_then_wait(40);   // then a pause of 0.8 s
  coin_then_wait(1);
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12, 12, 0};
  EXPECT_EQ(runs, expected);
  // The climb is heard: the second coin is not the first one again.
  Rig one, two;
  std::vector<float> a, b;
  one.mixer.play("coin");
  two.mixer.play("coin", std::pow(2.0f, 1.0f / 12.0f));
  one.step(a);
  two.step(b);
  EXPECT_NE(a, b);
}

TEST(GameSounds, TheTrimmerBuzzesWhileShavesKeepComing) {
  Rig rig;
  std::vector<float> out;
  const int shaving = 40;
  for (int i = 0; i < shaving; ++i)
    rig.step(out, {"shave", "trim"});
  for (int i = 0; i < 25; ++i)
    rig.step(out);
  auto step_peak = [&](int s) {
    return peak(out, static_cast<size_t>(s) * kStepFrames,
                static_cast<size_t>(s + 1) * kStepFrames);
  };
  for (int s = 1; s < shaving; ++s)
    EXPECT_GT(step_peak(s), 0.05f) << "a gap in the buzz at step " << s;
  // The last shave keeps it for a tenth of a second, then it fades.
  for (int s = shaving + 8; s < shaving + 25; ++s)
    EXPECT_EQ(step_peak(s), 0.0f) << "still buzzing at step " << s;
}

// Every AudioSource in the shipped scenes and templates names a sound of the bank.
void collect_sources(const nlohmann::json& j, std::vector<std::string>& names) {
  if (j.is_object()) {
    if (j.value("type", "") == "AudioSource") names.push_back(j.value("sound", ""));
    for (const auto& [key, value] : j.items())
      collect_sources(value, names);
  } else if (j.is_array()) {
    for (const auto& v : j)
      collect_sources(v, names);
  }
}

TEST(GameSounds, TheContentNamesSoundsOfTheBank) {
  std::set<std::string> bank;
  for (const Sound& s : game_sound_bank().sounds)
    bank.insert(s.name);
  std::set<std::string> used;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TRESSRUN_SOURCE_ASSETS)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << entry.path();
    std::vector<std::string> names;
    collect_sources(j, names);
    for (const std::string& n : names) {
      EXPECT_TRUE(bank.count(n)) << entry.path() << ": AudioSource.sound \"" << n << "\"";
      used.insert(n);
    }
  }
  // The win and lose screens are heard.
  EXPECT_TRUE(used.count("fanfare"));
  EXPECT_TRUE(used.count("sad_fall"));
}

}  // namespace
}  // namespace tr
