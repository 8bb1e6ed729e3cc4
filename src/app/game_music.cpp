#include "app/game_music.h"

#include <algorithm>

#include "app/sound_design.h"

namespace tr {

namespace {

using namespace sound_design;

// A phone plays little below 300 Hz: the bass speaks through its harmonics and an octave
// above, and most of each piece sits in the arpeggios, chords and drums above it.

// Notes placed on a piece's beat grid; a tone never runs past the end of the loop.
class Score {
 public:
  Score(Sound& sound, float bpm) : s_(sound), beat_(60.0f / bpm) {}

  float seconds(float beats) const { return beats * beat_; }

  Tone& add(Tone t) {
    if (s_.loop > 0) t.length = std::min(t.length, s_.loop - t.at);
    s_.tones.push_back(t);
    return s_.tones.back();
  }
  Tone& pluck(float beat, float beats, Wave wave, int note, float gain, float decay) {
    return add(struck(seconds(beat), seconds(beats), wave, midi(note), gain, decay));
  }
  // A kick a phone can hear: its click and knock carry it, the low sweep is for headphones.
  void kick(float beat, float gain) {
    const float at = seconds(beat);
    add(swept(at, 0.16f, Wave::sine, 150, 55, 0.5f * gain, 0.04f));
    add(swept(at, 0.05f, Wave::triangle, 520, 240, 0.8f * gain, 0.015f));
    add(struck(at, 0.015f, Wave::noise, 5000, 0.6f * gain, 0.004f));
  }
  void snare(float beat, float gain) {
    const float at = seconds(beat);
    add(struck(at, 0.14f, Wave::noise, 7000, gain, 0.04f));
    add(swept(at, 0.07f, Wave::triangle, 260, 190, 0.6f * gain, 0.025f));
  }
  void hat(float beat, float gain) {
    add(struck(seconds(beat), 0.035f, Wave::noise, 18000, gain, 0.008f));
  }

 private:
  Sound& s_;
  float beat_;
};

Sound music_named(const char* name, float loop, float fade) {
  Sound s = named(name);
  s.music = true;
  s.loop = loop;
  s.fade = fade;
  return s;
}

// Calm: C, A minor, F, G at 100 beats a minute, a plucked arpeggio over a soft bass and pad.
Sound title() {
  constexpr float kBpm = 100;
  Sound s = music_named("title", 16 * 60 / kBpm, 0.4f);
  Score score(s, kBpm);
  const int roots[] = {60, 57, 53, 55};
  const int thirds[] = {4, 3, 4, 4};
  for (int bar = 0; bar < 4; ++bar) {
    const int r = roots[bar], third = thirds[bar];
    const float b0 = 4.0f * static_cast<float>(bar);
    const int arp[] = {12, 12 + third, 19, 24, 19, 12 + third, 12, 7};
    for (int i = 0; i < 8; ++i)
      score.pluck(b0 + 0.5f * static_cast<float>(i), 0.5f, Wave::triangle, r + arp[i], 0.38f,
                  0.22f);
    score.pluck(b0, 1, Wave::sine, r + 36, 0.1f, 0.3f);  // a bell on the bar
    for (float beat : {0.0f, 2.0f}) {
      score.pluck(b0 + beat, 2, Wave::square, r - 24, 0.16f, 0.5f);
      score.pluck(b0 + beat, 2, Wave::triangle, r - 12, 0.3f, 0.5f);
    }
    for (int note : {r + third, r + 7}) {
      Tone& pad =
          score.add(tone(score.seconds(b0), score.seconds(4), Wave::triangle, midi(note), 0.12f));
      pad.attack = 0.3f;
      pad.release = 0.3f;
      pad.tremolo_hz = 4;
      pad.tremolo_depth = 0.2f;
    }
    for (int i = 0; i < 4; ++i)
      score.hat(b0 + static_cast<float>(i) + 0.5f, 0.06f);
  }
  s.gain = 1.3f;
  return s;
}

// Driving: A minor, F, C, G at 128 beats a minute, drums, an eighth-note bass and a
// sixteenth-note arpeggio.
Sound run() {
  constexpr float kBpm = 128;
  Sound s = music_named("run", 16 * 60 / kBpm, 0.4f);
  Score score(s, kBpm);
  const int roots[] = {57, 53, 60, 55};
  const int thirds[] = {3, 4, 4, 4};
  for (int bar = 0; bar < 4; ++bar) {
    const int r = roots[bar], third = thirds[bar];
    const float b0 = 4.0f * static_cast<float>(bar);
    for (int beat = 0; beat < 4; ++beat) {
      const auto b = b0 + static_cast<float>(beat);
      score.kick(b, 0.6f);
      if (beat % 2 == 1) score.snare(b, 0.45f);
      score.hat(b + 0.5f, 0.14f);
      score.hat(b, 0.07f);
    }
    for (int i = 0; i < 8; ++i) {
      const float b = b0 + 0.5f * static_cast<float>(i);
      const int note = r - 12 + (i == 3 || i == 7 ? 12 : 0);
      score.pluck(b, 0.5f, Wave::saw, note, 0.15f, 0.1f);
      score.pluck(b, 0.5f, Wave::square, note + 12, 0.12f, 0.08f);
    }
    const int arp[] = {12, 12 + third, 19, 24};
    for (int i = 0; i < 16; ++i) {
      const float b = b0 + 0.25f * static_cast<float>(i);
      const int note = r + arp[i % 4];
      score.pluck(b, 0.25f, Wave::square, note, i % 4 == 0 ? 0.16f : 0.11f, 0.06f);
      score.pluck(b, 0.25f, Wave::triangle, note, 0.12f, 0.07f);
    }
  }
  s.gain = 1.8f;
  return s;
}

// The boss in flight: a pedal on E at 150 beats a minute, a snare roll that swells, and a line
// climbing an octave over two bars.
Sound finale() {
  constexpr float kBpm = 150;
  Sound s = music_named("finale", 8 * 60 / kBpm, 0.15f);
  Score score(s, kBpm);
  const int line[] = {64, 66, 68, 69, 71, 72, 74, 76};
  for (int i = 0; i < 32; ++i) {
    const float b = 0.25f * static_cast<float>(i);
    const float swell = static_cast<float>(i) / 31.0f;
    score.snare(b, 0.08f + 0.3f * swell);
    score.hat(b + 0.125f, 0.08f);
    if (i % 4 == 0) score.kick(b, 0.6f);
    if (i % 2 == 0) {
      score.pluck(b, 0.5f, Wave::saw, 40, 0.15f, 0.1f);
      score.pluck(b, 0.5f, Wave::square, 52, 0.12f, 0.08f);
    }
    score.pluck(b, 0.25f, Wave::square, line[i / 4] + (i % 2 == 1 ? 12 : 0), 0.1f, 0.05f);
    score.pluck(b, 0.25f, Wave::triangle, line[i / 4], 0.14f, 0.07f);
  }
  for (int beat = 0; beat < 8; beat += 2) {
    for (int note : {64, 68, 71}) {
      Tone& stab = score.pluck(static_cast<float>(beat), 1, Wave::saw, note, 0.07f, 0.15f);
      stab.tremolo_hz = 12;
      stab.tremolo_depth = 0.3f;
    }
  }
  s.gain = 1.6f;
  return s;
}

// The win: G, C, E, G rising, then a held C major chord over a crash.
Sound fanfare() {
  Sound s = named("fanfare");
  s.music = true;
  s.fade = 0.08f;
  const int run_up[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) {
    const float at = 0.12f * static_cast<float>(i);
    s.tones.push_back(struck(at, 0.13f, Wave::square, midi(run_up[i]), 0.35f, 0.2f));
    s.tones.push_back(struck(at, 0.13f, Wave::triangle, midi(run_up[i]), 0.4f, 0.2f));
  }
  for (int note : {72, 76, 79, 84}) {
    Tone held = struck(0.5f, 1.1f, Wave::square, midi(note), 0.22f, 0.6f);
    held.release = 0.3f;
    held.tremolo_hz = 5.5f;
    held.tremolo_depth = 0.15f;
    s.tones.push_back(held);
  }
  s.tones.push_back(struck(0.5f, 0.8f, Wave::noise, 14000, 0.25f, 0.3f));
  s.tones.push_back(struck(0.5f, 0.15f, Wave::noise, 7000, 0.4f, 0.04f));
  s.filter = filter(FilterMode::lowpass, 5000);
  s.gain = 2.6f;
  return s;
}

// The loss: three falling steps, the last one sagging and wobbling.
Sound sad_fall() {
  Sound s = named("sad_fall");
  s.music = true;
  s.fade = 0.2f;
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
  s.filter = filter(FilterMode::lowpass, 2200, 900, 2.0f);
  s.gain = 2.0f;
  return s;
}

}  // namespace

std::vector<Sound> game_music() {
  return {title(), run(), finale(), fanfare(), sad_fall()};
}

}  // namespace tr
