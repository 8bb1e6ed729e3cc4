// Mixer: plays the sounds of a SoundBank on two channels, effects over the music, and hands
// finished samples to whoever pulls them (the desktop audio device, tests). The music changes
// with a crossfade when a piece of music is played. The game thread calls play, hold and
// set_muted; the audio thread calls render. Commands cross by a
// lock-free queue and take effect at the start of the next rendered block, so the same
// commands between the same blocks always give the same samples. Until start() nothing is
// queued or mixed, which keeps headless runs silent and cheap. Owned by the engine.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/command_queue.h"
#include "platform/audio/sound.h"
#include "platform/audio/voice.h"

namespace tr {

enum class Channel : std::uint8_t { effects = 0, music = 1 };

class Mixer {
 public:
  static constexpr int kVoices = 32;
  // The music playing and those still fading out behind it.
  static constexpr int kMusicVoices = 4;

  // Game thread, while stopped: the sounds to play. A bank with problems is refused and its
  // problems returned; the old bank stays.
  std::vector<std::string> set_bank(SoundBank bank);
  bool has_sound(std::string_view name) const { return find(name) >= 0; }

  // The output's side: start before the first render (the device still paused), stop after
  // the last. Starting begins the music.
  void start(int sample_rate);
  void stop();
  bool started() const { return started_.load(std::memory_order_acquire); }
  int sample_rate() const { return rate_; }

  // Game thread. A one-shot sound; `pitch` scales its frequencies. A piece of music takes the
  // music channel over instead, unless it is the one playing already, which goes on.
  void play(std::string_view name, float pitch = 1, float gain = 1);
  // A held sound: starts it, or keeps the one playing, for `seconds` more.
  void hold(std::string_view name, float seconds);
  // A muted channel fades to silence in a few milliseconds and takes no new sounds.
  void set_muted(Channel channel, bool muted);
  bool muted(Channel channel) const { return muted_[index(channel)]; }

  // Audio thread: the next `frames` mono samples, each within [-1, 1].
  void render(float* out, int frames);

 private:
  struct Command {
    enum Kind : std::uint8_t { sound_on, sound_held, music_on, channel_mute } kind = sound_on;
    int sound = 0;  // the sound, or the channel for mute
    float a = 1;    // pitch; hold seconds; 1 muted, 0 not
    float b = 1;    // gain
  };
  static int index(Channel c) { return static_cast<int>(c); }
  int find(std::string_view name) const;
  void send(const Command& c);
  void apply(const Command& c);
  Voice* free_voice();
  void start_music(const Command& c);
  void mix_block(float* out, int frames);

  SoundBank bank_;
  int music_index_ = -1;
  int rate_ = 48000;
  std::atomic<bool> started_{false};
  std::array<bool, 2> muted_{};                // as the game asked
  std::set<std::string, std::less<>> warned_;  // unknown names told about once
  CommandQueue<Command, 256> queue_;

  // The audio thread's state.
  std::array<Voice, kVoices> voices_;
  std::array<Voice, kMusicVoices> music_;
  int music_now_ = -1;  // the place in music_ of the music playing
  std::array<float, 2> gain_{}, target_{}, gain_step_{};
  float duck_env_ = 0, duck_ = 1, limiter_ = 1;
  float duck_release_ = 0, duck_smooth_ = 0, limiter_release_ = 0;
  std::uint64_t serial_ = 0;
};

}  // namespace tr
