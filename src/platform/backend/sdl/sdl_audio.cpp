#include "platform/backend/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/audio/mixer.h"

namespace tr {

namespace {
constexpr int kRate = 48000;
// About 11 ms a buffer: effects follow the game closely without starving the device.
constexpr Uint16 kBufferFrames = 512;

// ALSA prints its own lines to stderr on a machine without a sound card; SDL's error says the
// same in one line, so they are held back while the device opens.
class QuietStderr {
 public:
#if defined(__unix__)
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  int saved_ = -1;
#endif
};

}  // namespace

SdlAudio::~SdlAudio() {
  close();
}

bool SdlAudio::open(Mixer& mixer, std::string& error) {
  close();
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Any rate and channel count the device prefers; SDL converts nothing we cannot make.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) {
    error = std::string("no sound: ") + SDL_GetError();
    close();
    return false;
  }
  device_ = device;
  mixer_ = &mixer;
  channels_ = std::max<int>(1, have.channels);
  mono_.assign(std::max<int>(have.samples, kBufferFrames), 0.0f);
  // The device is still paused: the mixer is set up before the first callback.
  mixer.start(have.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::close() {
  if (device_ != 0) {
    // Closing waits for a running callback, so the mixer is no longer read after this.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (mixer_) {
    mixer_->stop();
    mixer_ = nullptr;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

void SdlAudio::set_paused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int bytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  int frames = bytes / static_cast<int>(sizeof(float)) / audio.channels_;
  while (frames > 0) {
    const int n = std::min<int>(frames, static_cast<int>(audio.mono_.size()));
    audio.mixer_->render(audio.mono_.data(), n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < audio.channels_; ++c)
        *out++ = audio.mono_[i];
    frames -= n;
  }
}

}  // namespace tr
