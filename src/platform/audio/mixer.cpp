#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/wave_tables.h"
#include "platform/core/log.h"

namespace tr {

namespace {

// Effects sit well above the music; the music also dips while effects sound.
constexpr float kEffectsLevel = 0.8f;
constexpr float kMusicLevel = 0.24f;
constexpr float kDuckDepth = 0.5f;
constexpr float kDuckFull = 0.25f;  // effects level at which the music is fully ducked
// Voices past this many give way (oldest first) so a burst of coins cannot starve the pool.
constexpr int kSounding = 24;
constexpr float kStealFade = 0.005f;
constexpr float kMusicMakeWay = 0.01f;
constexpr float kLimit = 0.95f;
constexpr int kBlock = 256;

float per_sample(float seconds, int rate) {
  return std::exp(-1.0f / (seconds * static_cast<float>(rate)));
}

std::uint32_t seed_for(std::uint64_t serial) {
  std::uint64_t x = serial * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  x ^= x >> 31;
  return static_cast<std::uint32_t>(x);
}

}  // namespace

std::vector<std::string> Mixer::set_bank(SoundBank bank) {
  if (started()) return {"the sound bank cannot change while the mixer plays"};
  auto problems = check_bank(bank);
  if (!problems.empty()) return problems;
  bank_ = std::move(bank);
  music_index_ = find(bank_.music);
  warned_.clear();
  return {};
}

int Mixer::find(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < bank_.sounds.size(); ++i)
    if (bank_.sounds[i].name == name) return static_cast<int>(i);
  return -1;
}

void Mixer::start(int sample_rate) {
  stop();
  WaveTables::get();  // built here, not in the first audio callback
  rate_ = std::max(8000, sample_rate);
  queue_.clear();
  for (Voice& v : voices_)
    v = Voice();
  for (Voice& v : music_)
    v = Voice();
  music_now_ = -1;
  serial_ = 0;
  for (int c = 0; c < 2; ++c) {
    target_[c] = muted_[c] ? 0.0f : 1.0f;
    gain_[c] = 0;  // both channels rise from silence
  }
  gain_step_[index(Channel::effects)] = 1.0f / (0.01f * static_cast<float>(rate_));
  gain_step_[index(Channel::music)] = 1.0f / (0.3f * static_cast<float>(rate_));
  duck_env_ = 0;
  duck_ = 1;
  limiter_ = 1;
  duck_release_ = per_sample(0.3f, rate_);
  duck_smooth_ = per_sample(0.02f, rate_);
  limiter_release_ = per_sample(0.15f, rate_);
  if (music_index_ >= 0) {
    music_[0].start(bank_.sounds[music_index_], music_index_, 1, 1, seed_for(serial_++), rate_, 0);
    music_now_ = 0;
  }
  started_.store(true, std::memory_order_release);
}

void Mixer::stop() {
  started_.store(false, std::memory_order_release);
}

void Mixer::send(const Command& c) {
  if (!started()) return;
  // A full queue means the audio thread has stalled; a lost effect is the least harm.
  queue_.push(c);
}

void Mixer::play(std::string_view name, float pitch, float gain) {
  if (!started()) return;
  const int i = find(name);
  if (i < 0) {
    if (warned_.emplace(name).second) log_warning("no sound named \"" + std::string(name) + "\"");
    return;
  }
  send({bank_.sounds[i].music ? Command::music_on : Command::sound_on, i, pitch, gain});
}

void Mixer::hold(std::string_view name, float seconds) {
  if (!started()) return;
  const int i = find(name);
  if (i < 0 || !bank_.sounds[i].held) {
    if (warned_.emplace(name).second)
      log_warning("no held sound named \"" + std::string(name) + "\"");
    return;
  }
  send({Command::sound_held, i, std::max(0.0f, seconds), 1});
}

void Mixer::set_muted(Channel channel, bool muted) {
  muted_[index(channel)] = muted;
  send({Command::channel_mute, index(channel), muted ? 1.0f : 0.0f, 0});
}

Voice* Mixer::free_voice() {
  int sounding = 0;
  Voice* oldest = nullptr;
  Voice* free = nullptr;
  for (Voice& v : voices_) {
    if (!v.active()) {
      if (!free) free = &v;
      continue;
    }
    if (v.releasing()) continue;
    ++sounding;
    if (!oldest || v.serial() < oldest->serial()) oldest = &v;
  }
  if (sounding >= kSounding && oldest) oldest->release(kStealFade);
  return free;
}

void Mixer::apply(const Command& c) {
  if (c.kind == Command::channel_mute) {
    target_[c.sound] = c.a > 0 ? 0.0f : 1.0f;
    return;
  }
  if (c.kind == Command::music_on) {
    start_music(c);  // muted or not: unmuting brings back the music of the moment
    return;
  }
  if (target_[index(Channel::effects)] == 0) return;  // muted: nothing new starts
  const Sound& sound = bank_.sounds[c.sound];
  if (c.kind == Command::sound_held) {
    const auto samples = static_cast<std::int64_t>(c.a * static_cast<float>(rate_));
    for (Voice& v : voices_) {
      if (v.active() && !v.releasing() && v.sound_index() == c.sound) {
        v.hold_for(samples);
        return;
      }
    }
    if (Voice* v = free_voice()) {
      v->start(sound, c.sound, 1, 1, seed_for(serial_), rate_, serial_);
      ++serial_;
      v->hold_for(samples);
    }
    return;
  }
  if (Voice* v = free_voice()) {
    v->start(sound, c.sound, c.a, c.b, seed_for(serial_), rate_, serial_);
    ++serial_;
  }
}

void Mixer::start_music(const Command& c) {
  const Sound& sound = bank_.sounds[c.sound];
  if (music_now_ >= 0) {
    Voice& now = music_[music_now_];
    if (now.active() && !now.releasing() && now.sound_index() == c.sound) return;
    now.release(sound.fade);
  }
  // Pieces already fading out make way quickly, so a burst of changes keeps places free; if
  // none is, the quietest fading piece gives up its place.
  for (int i = 0; i < kMusicVoices; ++i)
    if (i != music_now_ && music_[i].active()) music_[i].release(kMusicMakeWay);
  int place = -1;
  for (int i = 0; i < kMusicVoices; ++i) {
    if (!music_[i].active()) {
      place = i;
      break;
    }
    if (place < 0 || music_[i].level() < music_[place].level()) place = i;
  }
  music_[place].start(sound, c.sound, c.a, c.b, seed_for(serial_), rate_, serial_);
  ++serial_;
  music_now_ = place;
}

void Mixer::render(float* out, int frames) {
  if (!started()) {
    std::fill(out, out + frames, 0.0f);
    return;
  }
  Command c;
  while (queue_.pop(c))
    apply(c);
  for (int done = 0; done < frames; done += kBlock)
    mix_block(out + done, std::min(kBlock, frames - done));
}

void Mixer::mix_block(float* out, int frames) {
  const int fx = index(Channel::effects), mu = index(Channel::music);
  std::array<float, kBlock> effects{}, music{};
  for (Voice& v : voices_)
    if (v.active()) v.mix(effects.data(), frames);
  const bool music_heard = gain_[mu] > 0 || target_[mu] > 0;
  for (Voice& v : music_) {
    if (!v.active()) continue;
    if (music_heard)
      v.mix(music.data(), frames);
    else
      v.skip(frames);
  }
  for (int i = 0; i < frames; ++i) {
    for (int ch = 0; ch < 2; ++ch) {
      if (gain_[ch] < target_[ch])
        gain_[ch] = std::min(target_[ch], gain_[ch] + gain_step_[ch]);
      else if (gain_[ch] > target_[ch])
        gain_[ch] = std::max(target_[ch], gain_[ch] - gain_step_[ch]);
    }
    const float e = effects[i] * gain_[fx] * kEffectsLevel;
    duck_env_ = std::max(std::abs(e), duck_env_ * duck_release_);
    const float duck_target = 1.0f - kDuckDepth * std::min(1.0f, duck_env_ / kDuckFull);
    duck_ = duck_target + (duck_ - duck_target) * duck_smooth_;
    const float x = e + music[i] * gain_[mu] * kMusicLevel * duck_;
    // A peak limiter that pulls down at once and lets go slowly: never past kLimit.
    const float a = std::abs(x);
    limiter_ = 1.0f - (1.0f - limiter_) * limiter_release_;
    if (a * limiter_ > kLimit) limiter_ = kLimit / a;
    const float y = x * limiter_;
    out[i] = std::isfinite(y) ? y : 0.0f;
  }
  // Once the effects channel is silent, its voices are done with.
  if (gain_[fx] == 0 && target_[fx] == 0)
    for (Voice& v : voices_)
      v = Voice();
}

}  // namespace tr
