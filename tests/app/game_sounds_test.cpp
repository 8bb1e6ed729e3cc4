// The game's sounds: the shipped bank plays, every effect stands over the music and ends in
// silence; the cues turn each game note into its sound, once a step; coins in quick succession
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
#include "platform/core/time.h"

namespace tr {
namespace {

constexpr int kRate = 48000;
constexpr int kStepFrames = kRate / 50;  // one physics step of sound

float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i)
    p = std::max(p, std::abs(s[i]));
  return p;
}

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

TEST(GameSounds, EveryEffectSoundsOverTheMusicAndEndsInSilence) {
  const SoundBank bank = game_sound_bank();
  ASSERT_TRUE(check_bank(bank).empty());
  Rig music_only(true);
  const float music_peak = peak(music_only.render(8));
  EXPECT_GT(music_peak, 0.05f);
  EXPECT_LT(music_peak, 0.3f) << "the music stays light";
  for (const Sound& s : bank.sounds) {
    if (s.name == bank.music) continue;
    SCOPED_TRACE(s.name);
    Rig rig;
    if (s.held)
      rig.mixer.hold(s.name, 0.5f);
    else
      rig.mixer.play(s.name);
    const float length = s.held ? 0.5f : s.duration();
    const auto out = rig.render(length + 0.3f);
    for (float x : out)
      ASSERT_TRUE(std::isfinite(x) && std::abs(x) <= 1.0f);
    EXPECT_GT(peak(out), 2 * music_peak);
    EXPECT_LT(std::abs(out.front()), 0.01f);
    EXPECT_EQ(peak(out, out.size() - kRate / 10), 0.0f) << "still sounding after its end";
  }
}

TEST(GameSounds, EachNoteSoundsOnceAStep) {
  struct Case {
    const char* note;
    const char* sound;  // nullptr: a note with no sound
    float pitch;
  };
  const Case cases[] = {
      {"cut", "snip", 1},
      {"blow", "whoosh", 1},
      {"balm", "pop", 1},
      {"stickman_down", "thud", 1},
      {"afroman_down", "thud", 1},
      {"boss_launch", "launch", 1},
      {"boss_land:3.5", "thud", 0.7f},
      {"coin_counted", "coin", 1},
      {"level_built:3", nullptr, 1},
      {"saved", nullptr, 1},
      {"trim", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Heard twice in one step, as the cutters note it, then again a step later.
    Rig cued, played;
    std::vector<float> a, b;
    cued.step(a, {c.note, c.note});
    if (c.sound) played.mixer.play(c.sound, c.pitch);
    played.step(b);
    for (int i = 0; i < 30; ++i) {
      cued.step(a);
      played.step(b);
    }
    EXPECT_EQ(a, b);
    if (c.sound) {
      EXPECT_GT(peak(a), 0.05f);
    } else {
      EXPECT_EQ(peak(a), 0.0f);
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
