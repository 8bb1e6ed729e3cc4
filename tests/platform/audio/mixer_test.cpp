// The mixer: the same triggers give the same samples; however many sounds play, samples stay
// within ±1; a muted channel is silent; sounds start, stop and mute without a step; held sounds
// last while kept alive; nothing is mixed before the output starts; bad banks are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "platform/audio/mixer.h"
#include "support/samples.h"

namespace tr {
namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 480;  // 10 ms

Tone make_tone(Wave wave, float freq, float length, float gain = 1) {
  Tone t;
  t.wave = wave;
  t.freq = freq;
  t.length = length;
  t.gain = gain;
  return t;
}

Sound make_sound(const char* name, std::vector<Tone> tones, float gain = 1) {
  Sound s;
  s.name = name;
  s.tones = std::move(tones);
  s.gain = gain;
  return s;
}

SoundBank test_bank() {
  SoundBank bank;
  bank.sounds.push_back(make_sound("beep", {make_tone(Wave::sine, 440, 0.2f)}));
  // Far past full scale on its own: 4 x 4 before the channel level.
  bank.sounds.push_back(make_sound("loud", {make_tone(Wave::square, 220, 0.5f, 4)}, 4));
  bank.sounds.push_back(make_sound("hiss", {make_tone(Wave::noise, 8000, 0.3f)}));
  Tone edge = make_tone(Wave::square, 1000, 0.05f);
  edge.attack = 0;
  edge.release = 0;
  bank.sounds.push_back(make_sound("click", {edge}));
  Tone slow = make_tone(Wave::triangle, 50, 0.21f);
  slow.attack = 0;
  slow.release = 0;
  bank.sounds.push_back(make_sound("edge", {slow}));
  bank.sounds.push_back(make_sound("low", {make_tone(Wave::sine, 50, 2.0f)}));
  Sound hum = make_sound("hum", {make_tone(Wave::saw, 110, 0)});
  hum.held = true;
  bank.sounds.push_back(hum);
  Tone a = make_tone(Wave::triangle, 330, 0.4f), b = make_tone(Wave::triangle, 495, 0.4f);
  b.at = 0.5f;
  Sound tune = make_sound("tune", {a, b});
  tune.music = true;
  tune.loop = 1.0f;
  bank.sounds.push_back(tune);
  Sound drone = make_sound("drone", {make_tone(Wave::sine, 90, 2.0f)});
  drone.music = true;
  drone.loop = 2.0f;
  bank.sounds.push_back(drone);
  bank.music = "tune";
  return bank;
}

// A mixer with the test bank, started with the given channels muted.
struct Rig {
  explicit Rig(bool effects_on = true, bool music_on = false) {
    EXPECT_TRUE(mixer.set_bank(test_bank()).empty());
    mixer.set_muted(Channel::effects, !effects_on);
    mixer.set_muted(Channel::music, !music_on);
    mixer.start(kRate);
  }
  // Renders `blocks` blocks, calling `before(block)` ahead of each, as the game thread would.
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

using test::expect_within_one;
using test::max_step;
using test::peak;

// A busy minute of play in miniature: effects at odd moments, some of them noise, and the
// music changing.
void busy_script(Mixer& m, int block) {
  if (block % 7 == 0) m.play("beep", 1.0f + 0.05f * static_cast<float>(block % 5));
  if (block % 11 == 3) m.play("hiss");
  if (block % 13 == 5) m.play("click", 1.5f, 0.5f);
  if (block > 20 && block < 60) m.hold("hum", 0.05f);
  if (block % 37 == 10) m.play(block % 2 ? "drone" : "tune");
}

TEST(Mixer, TheSameTriggersGiveTheSameSamples) {
  Rig first(true, true), second(true, true), shifted(true, true);
  const auto a = first.run(200, [&](int b) { busy_script(first.mixer, b); });
  const auto b = second.run(200, [&](int k) { busy_script(second.mixer, k); });
  EXPECT_GT(peak(a), 0.05f);
  EXPECT_EQ(a, b);
  // One block later is a different performance.
  const auto c = shifted.run(200, [&](int k) {
    if (k > 0) busy_script(shifted.mixer, k - 1);
  });
  EXPECT_NE(a, c);
}

TEST(Mixer, ManyLoudSoundsAtOnceStayWithinOne) {
  Rig rig(true, true);
  const auto out = rig.run(150, [&](int b) {
    const int n = b == 0 ? 64 : 3;  // a burst far beyond the voice pool, then a steady stream
    for (int i = 0; i < n; ++i) {
      rig.mixer.play("loud", 1.0f + 0.01f * static_cast<float>(i), 4);
      rig.mixer.play("hiss", 1, 4);
    }
    rig.mixer.hold("hum", 0.1f);
  });
  expect_within_one(out);
  // The sum really was far over full scale: the limiter, not silence, kept it in range.
  EXPECT_GT(peak(out), 0.9f);
}

TEST(Mixer, AMutedChannelIsSilent) {
  struct Case {
    const char* name;
    bool effects_on, music_on;
    bool expect_sound;
  };
  const Case cases[] = {
      {"effects muted, music muted", false, false, false},
      {"effects muted, music on", false, true, true},
      {"effects on, music muted", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.effects_on, c.music_on);
    const auto out = rig.run(100, [&](int b) {
      if (b % 10 == 0) rig.mixer.play("beep");
      rig.mixer.hold("hum", 0.05f);
    });
    if (!c.expect_sound) {
      EXPECT_EQ(peak(out), 0.0f);
    } else {
      EXPECT_GT(peak(out), 0.02f);
    }
  }
  // Muting the effects while only music could be heard leaves the output exactly the music's.
  Rig music_only(false, true), music_and_muted_effects(false, true);
  const auto plain = music_only.run(100);
  const auto muted =
      music_and_muted_effects.run(100, [&](int) { music_and_muted_effects.mixer.play("loud"); });
  EXPECT_EQ(plain, muted);
}

TEST(Mixer, TheMusicDipsUnderEffects) {
  // Below the limiter the mix is a sum, so the music's part is the mix less the effect alone.
  Rig music(false, true), effect(true, false), both(true, true);
  const auto start_beep = [](Rig& rig) {
    return [&rig](int b) {
      if (b == 50) rig.mixer.play("beep", 1, 0.5f);
    };
  };
  const auto m = music.run(80);
  const auto e = effect.run(80, start_beep(effect));
  const auto mix = both.run(80, start_beep(both));
  ASSERT_LT(peak(mix), 0.9f);
  auto rms = [](const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
      sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
  };
  std::vector<float> music_part(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    music_part[i] = mix[i] - e[i];
  const size_t from = 55 * kBlock, to = 70 * kBlock;
  EXPECT_GT(rms(m, from, to), 0.01);
  EXPECT_LT(rms(music_part, from, to), 0.75 * rms(m, from, to));
  // Before the effect the music is untouched.
  EXPECT_EQ(std::vector<float>(mix.begin(), mix.begin() + 50 * kBlock),
            std::vector<float>(m.begin(), m.begin() + 50 * kBlock));
}

TEST(Mixer, MutingWhilePlayingFadesToExactSilence) {
  Rig rig(true, true);
  const int mute_at = 20;
  const auto out = rig.run(100, [&](int b) {
    if (b == 0) rig.mixer.play("low");
    if (b == mute_at) {
      rig.mixer.set_muted(Channel::effects, true);
      rig.mixer.set_muted(Channel::music, true);
    }
  });
  const size_t at = static_cast<size_t>(mute_at) * kBlock;
  EXPECT_GT(peak(out, at - kBlock, at), 0.05f);
  // No step at the cut: a 50 Hz sine changes slowly; cutting it dead would jump by its level.
  EXPECT_LT(max_step(out, at - kBlock, at + 10 * kBlock), 0.02f);
  // The music takes longest to fade (0.3 s); after that, nothing at all.
  EXPECT_EQ(peak(out, at + 40 * kBlock), 0.0f);
  EXPECT_TRUE(rig.mixer.muted(Channel::music));
  // And back on: the music returns.
  rig.mixer.set_muted(Channel::music, false);
  EXPECT_GT(peak(rig.run(60)), 0.02f);
}

TEST(Mixer, SoundsStartAndEndWithoutAStep) {
  Rig rig;
  // A slow triangle with no attack and no release that starts at its top and stops at its
  // bottom: left to itself it would jump by its full level at both ends.
  const auto out = rig.run(30, [&](int b) {
    if (b == 0) rig.mixer.play("edge");
  });
  size_t last = 0;
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] != 0) last = i;
  ASSERT_GT(last, 9000u);
  EXPECT_GT(peak(out), 0.5f);
  EXPECT_LT(std::abs(out[0]), 0.02f);
  EXPECT_LT(std::abs(out[last]), 0.02f);
  EXPECT_LT(max_step(out, 0, out.size()), 0.02f);
}

TEST(Mixer, AHeldSoundLastsWhileKeptAliveThenFades) {
  Rig rig;
  const int held_blocks = 50;
  const auto out = rig.run(100, [&](int b) {
    if (b < held_blocks && b % 2 == 0) rig.mixer.hold("hum", 0.05f);
  });
  // Every 10 ms while held has sound: no gaps between the renewals.
  for (int b = 1; b < held_blocks; ++b)
    EXPECT_GT(peak(out, static_cast<size_t>(b) * kBlock, static_cast<size_t>(b + 1) * kBlock),
              0.05f)
        << "block " << b;
  // The last renewal lasts 50 ms, then a short fade; silence soon after.
  EXPECT_EQ(peak(out, static_cast<size_t>(held_blocks + 12) * kBlock), 0.0f);
}

TEST(Mixer, NothingIsQueuedOrMixedBeforeTheOutputStarts) {
  Mixer mixer;
  ASSERT_TRUE(mixer.set_bank(test_bank()).empty());
  mixer.set_muted(Channel::music, true);
  for (int i = 0; i < 1000; ++i)
    mixer.play("beep");  // far more than the queue holds: none of it is kept
  mixer.hold("hum", 10);
  EXPECT_FALSE(mixer.started());
  std::vector<float> out(kBlock, 1.0f);
  mixer.render(out.data(), kBlock);
  EXPECT_EQ(peak(out), 0.0f);
  mixer.start(kRate);
  out.assign(static_cast<size_t>(kBlock) * 20, 1.0f);
  mixer.render(out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(peak(out), 0.0f);
  // Started, the same call sounds.
  mixer.play("beep");
  mixer.render(out.data(), static_cast<int>(out.size()));
  EXPECT_GT(peak(out), 0.05f);
}

TEST(Mixer, BadBanksAreRefusedNamingSoundToneAndField) {
  struct Case {
    const char* expected;
    std::function<void(SoundBank&)> spoil;
  };
  const Case cases[] = {
      {"beep: tones[0].freq: expected", [](SoundBank& b) { b.sounds[0].tones[0].freq = 0; }},
      {"beep: tones[0].freq_end", [](SoundBank& b) { b.sounds[0].tones[0].freq_end = -5; }},
      {"beep: tones[0].gain", [](SoundBank& b) { b.sounds[0].tones[0].gain = NAN; }},
      {"beep: tones[0].length: expected more than 0",
       [](SoundBank& b) { b.sounds[0].tones[0].length = 0; }},
      {"beep: tones[0].release: expected attack + release",
       [](SoundBank& b) { b.sounds[0].tones[0].release = 1; }},
      {"tune: tones[1].at: expected the tone to end within the loop",
       [](SoundBank& b) { b.sounds[7].tones[1].at = 0.8f; }},
      {"beep: name: used twice", [](SoundBank& b) { b.sounds[1].name = "beep"; }},
      {"hiss: filter.cutoff",
       [](SoundBank& b) {
         b.sounds[2].filter.mode = FilterMode::lowpass;
         b.sounds[2].filter.cutoff = 0;
       }},
      {"music: no sound named \"nosuch\"", [](SoundBank& b) { b.music = "nosuch"; }},
      {"music: \"beep\" is not music", [](SoundBank& b) { b.music = "beep"; }},
      {"beep: loop: only music loops", [](SoundBank& b) { b.sounds[0].loop = 1; }},
      {"tune: fade: expected 0.002..10 s", [](SoundBank& b) { b.sounds[7].fade = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    SoundBank bank = test_bank();
    c.spoil(bank);
    Mixer mixer;
    const auto problems = mixer.set_bank(bank);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    EXPECT_FALSE(mixer.has_sound("beep"));  // refused whole
  }
  Rig rig;
  EXPECT_FALSE(rig.mixer.set_bank(test_bank()).empty()) << "no new bank while playing";
}

TEST(Mixer, TheGameThreadAndTheAudioThreadShareIt) {
  Rig rig(true, true);
  std::atomic<bool> done{false};
  std::vector<float> heard;
  std::thread audio([&] {
    std::vector<float> block(kBlock);
    while (!done.load()) {
      rig.mixer.render(block.data(), kBlock);
      heard.insert(heard.end(), block.begin(), block.end());
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 5000; ++i) {
    rig.mixer.play(i % 2 ? "beep" : "hiss", 1, 2);
    rig.mixer.hold("hum", 0.02f);
    if (i % 500 == 0) rig.mixer.set_muted(Channel::music, (i / 500) % 2 == 1);
  }
  while (heard.size() < static_cast<size_t>(kBlock) * 50)
    std::this_thread::yield();
  done = true;
  audio.join();
  expect_within_one(heard);
  EXPECT_GT(peak(heard), 0.05f);
}

}  // namespace
}  // namespace tr
