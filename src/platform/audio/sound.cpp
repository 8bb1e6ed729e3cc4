/*
 * Measures sounds and checks a whole SoundBank before use. check_bank walks the sounds, has
 * check_tone look at their tones, and gathers the problems as text in one list instead of stopping
 * at the first. Mixer::set_bank takes a bank only when that list is empty.
 */
#include "platform/audio/sound.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tr {

float Sound::duration() const {
  float end = 0;
  // A tone of length 0 counts up to the end of its attack. Tones at 0 s lasting 0.5 s and at 0.4 s
  // lasting 0.3 s end at 0.5 and 0.7, so the result is 0.7 s; a loop above 0 replaces it.
  for (const Tone& t : tones)
    end = std::max(end, t.at + (t.length > 0 ? t.length : t.attack));
  return loop > 0 ? loop : end;
}

namespace {

bool in_range(float v, float lo, float hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}

void check_tone(const Sound& s, size_t i, std::vector<std::string>& out) {
  const Tone& t = s.tones[i];
  const std::string where = s.name + ": tones[" + std::to_string(i) + "].";
  auto bad = [&](const char* field, const char* expected) {
    out.push_back(where + field + ": expected " + expected);
  };
  if (!in_range(t.at, 0, 600)) bad("at", "0..600 s");
  if (!in_range(t.length, 0, 600)) bad("length", "0..600 s");
  if (t.length == 0 && !s.held) bad("length", "more than 0 s (only a held sound's tones last)");
  if (!in_range(t.freq, 1, 20000)) bad("freq", "1..20000 Hz");
  if (t.freq_end != 0 && !in_range(t.freq_end, 1, 20000)) bad("freq_end", "0 or 1..20000 Hz");
  if (!in_range(t.gain, 0, 4)) bad("gain", "0..4");
  if (!in_range(t.attack, 0, 60)) bad("attack", "0..60 s");
  if (!in_range(t.decay, 0, 600)) bad("decay", "0..600 s");
  if (!in_range(t.release, 0, 60)) bad("release", "0..60 s");
  // Attack and release count as at least 2 ms each: with both at 0, a 3 ms tone is refused because
  // 0.002 + 0.002 exceeds 0.003. Tones of length 0 skip this check.
  if (t.length > 0 && std::max(t.attack, 0.002f) + std::max(t.release, 0.002f) > t.length)
    bad("release", "attack + release (each at least 2 ms) <= length");
  if (!in_range(t.tremolo_hz, 0, 1000)) bad("tremolo_hz", "0..1000 Hz");
  if (!in_range(t.tremolo_depth, 0, 1)) bad("tremolo_depth", "0..1");
  // With a loop of 8 s, a tone at 7.5 s lasting 1 s would end at 8.5 s and is refused.
  if (s.loop > 0 && t.at + t.length > s.loop) bad("at", "the tone to end within the loop");
}

}  // namespace

std::vector<std::string> check_bank(const SoundBank& bank) {
  std::vector<std::string> out;
  std::set<std::string> names;
  for (size_t k = 0; k < bank.sounds.size(); ++k) {
    const Sound& s = bank.sounds[k];
    if (s.name.empty()) out.push_back("sounds[" + std::to_string(k) + "]: name: expected a name");
    // Names must be unique because Mixer::find returns the first match, so a second sound of the
    // same name could not be reached.
    if (!names.insert(s.name).second) out.push_back(s.name + ": name: used twice");
    if (s.tones.empty()) out.push_back(s.name + ": tones: expected at least one tone");
    if (!in_range(s.gain, 0, 4)) out.push_back(s.name + ": gain: expected 0..4");
    if (!in_range(s.loop, 0, 600)) out.push_back(s.name + ": loop: expected 0..600 s");
    if (s.loop > 0 && !s.music) out.push_back(s.name + ": loop: only music loops");
    if (s.music && s.held) out.push_back(s.name + ": held: music cannot be held");
    if (s.music && !in_range(s.fade, 0.002f, 10))
      out.push_back(s.name + ": fade: expected 0.002..10 s");
    const Filter& f = s.filter;
    // Without a filter, its other fields may hold anything.
    if (f.mode != FilterMode::none) {
      if (!in_range(f.cutoff, 10, 20000))
        out.push_back(s.name + ": filter.cutoff: expected 10..20000 Hz");
      if (f.cutoff_end != 0 && !in_range(f.cutoff_end, 10, 20000))
        out.push_back(s.name + ": filter.cutoff_end: expected 0 or 10..20000 Hz");
      if (!in_range(f.glide, 0, 600)) out.push_back(s.name + ": filter.glide: expected 0..600 s");
      if (!in_range(f.resonance, 0.1f, 20))
        out.push_back(s.name + ": filter.resonance: expected 0.1..20");
    }
    for (size_t i = 0; i < s.tones.size(); ++i)
      check_tone(s, i, out);
  }
  // An empty name is accepted: Mixer::find gives -1 for it, and Mixer::start then begins no music.
  if (!bank.music.empty()) {
    auto it = std::find_if(bank.sounds.begin(), bank.sounds.end(),
                           [&](const Sound& s) { return s.name == bank.music; });
    if (it == bank.sounds.end())
      out.push_back("music: no sound named \"" + bank.music + "\"");
    else if (!it->music)
      out.push_back("music: \"" + bank.music + "\" is not music (music: true)");
  }
  return out;
}

}  // namespace tr
