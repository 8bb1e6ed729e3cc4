// The music channel: playing a piece of music crossfades to it without a step; the piece
// already playing goes on; a sting plays once and leaves silence; a muted channel still
// follows the changes, and brings back the music of the moment when unmuted.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_meter.h"
#include "support/samples.h"

namespace tr {
namespace {

using test::max_step;
using test::peak;
using test::slice;

constexpr int kRate = 48000;
constexpr int kBlock = 480;  // 10 ms

Sound piece(const char* name, Wave wave, float freq, float seconds, bool loops) {
  Tone t;
  t.wave = wave;
  t.freq = freq;
  t.length = seconds;
  Sound s;
  s.name = name;
  s.tones = {t};
  s.music = true;
  s.loop = loops ? seconds : 0;
  return s;
}

// Two steady sines whose level changes slowly: a cut from one to the other would jump by
// nearly their whole level.
SoundBank music_bank() {
  SoundBank bank;
  bank.sounds = {piece("low", Wave::sine, 60, 4, true), piece("fifth", Wave::sine, 90, 4, true),
                 piece("sting", Wave::triangle, 660, 0.3f, false)};
  Tone beep;
  beep.freq = 880;
  Sound effect;
  effect.name = "beep";
  effect.tones = {beep};
  bank.sounds.push_back(effect);
  bank.music = "low";
  return bank;
}

struct Rig {
  explicit Rig(bool music_on = true, bool effects_on = true) {
    EXPECT_TRUE(mixer.set_bank(music_bank()).empty());
    mixer.set_muted(Channel::music, !music_on);
    mixer.set_muted(Channel::effects, !effects_on);
    mixer.start(kRate);
  }
  std::vector<float> run(int blocks, const std::function<void(int)>& before = {}) {
    std::vector<float> out(static_cast<size_t>(blocks) * kBlock);
    for (int b = 0; b < blocks; ++b) {
      if (before) before(b);
      mixer.render(out.data() + static_cast<size_t>(b) * kBlock, kBlock);
    }
    return out;
  }
  Mixer mixer;
};

size_t at(int block) {
  return static_cast<size_t>(block) * kBlock;
}

// The share of a stretch's energy that is the 60 Hz piece's, against the 90 Hz one's.
double low_share(const std::vector<float>& s, int from, int to) {
  const auto part = slice(s, at(from), at(to));
  const double low = energy_share(part, kRate, 40, 75), fifth = energy_share(part, kRate, 75, 110);
  return low / (low + fifth);
}

TEST(Music, ChangesWithACrossfadeWithoutAStep) {
  // The switch at several moments, so the cut would fall at several phases of the waves.
  for (int switch_at : {60, 61, 62, 63, 64}) {
    SCOPED_TRACE(switch_at);
    Rig rig;
    const auto out = rig.run(150, [&](int b) {
      if (b == switch_at) rig.mixer.play("fifth");
    });
    // Mid-fade both pieces sound, so their own steps add up; a cut would jump far beyond.
    const float low_step = max_step(out, at(40), at(switch_at));
    const float fifth_step = max_step(out, at(110));
    ASSERT_GT(peak(out, at(40), at(switch_at)), 10 * (low_step + fifth_step))
        << "the test needs slow waves";
    EXPECT_LT(max_step(out, at(switch_at - 1), at(switch_at + 40)), 1.1f * (low_step + fifth_step));
    // The old piece fades over the new one's `fade` (0.3 s), then only the new one is left.
    EXPECT_GT(low_share(out, switch_at - 20, switch_at), 0.95);
    EXPECT_GT(low_share(out, switch_at + 5, switch_at + 15), 0.2);
    EXPECT_LT(low_share(out, switch_at + 40, 150), 0.01);
  }
}

TEST(Music, ThePieceAlreadyPlayingGoesOn) {
  Rig plain, asked_again;
  const auto a = plain.run(200);
  const auto b = asked_again.run(200, [&](int k) {
    if (k % 10 == 0) asked_again.mixer.play("low");
  });
  EXPECT_GT(peak(a), 0.05f);
  EXPECT_EQ(a, b);
}

TEST(Music, AStingPlaysOnceAndLeavesSilence) {
  Rig rig;
  const auto out = rig.run(150, [&](int b) {
    if (b == 50) rig.mixer.play("sting");
  });
  EXPECT_GT(peak(out, at(52), at(75)), 0.05f);
  // The sting is 0.3 s and the piece before it fades in 0.3 s: nothing after that.
  EXPECT_EQ(peak(out, at(85)), 0.0f);
  // Asked for again after it ended, it plays again.
  const auto again = rig.run(40, [&](int b) {
    if (b == 0) rig.mixer.play("sting");
  });
  EXPECT_GT(peak(again), 0.05f);
}

TEST(Music, AMutedChannelFollowsTheChanges) {
  struct Case {
    const char* name;
    bool music_on, effects_on;
  };
  const Case cases[] = {
      {"music muted, then on", false, true},
      {"effects muted", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.music_on, c.effects_on);
    rig.run(50, [&](int b) {
      if (b == 10) rig.mixer.play("fifth");
    });
    rig.mixer.set_muted(Channel::music, false);
    const auto out = rig.run(100);
    EXPECT_GT(peak(out, at(50)), 0.05f);
    EXPECT_LT(low_share(out, 50, 100), 0.01) << "the music of the moment, not the first";
  }
}

TEST(Music, ABurstOfChangesStaysWithinOneAndEndsOnTheLast) {
  Rig rig;
  const char* pieces[] = {"fifth", "low", "sting", "fifth", "low"};
  const auto out = rig.run(150, [&](int b) {
    if (b >= 40 && b < 45) rig.mixer.play(pieces[b - 40]);
    if (b == 46) {
      for (const char* p : pieces)  // all in one block
        rig.mixer.play(p);
    }
  });
  test::expect_within_one(out);
  EXPECT_GT(low_share(out, 100, 150), 0.95);
}

}  // namespace
}  // namespace tr
