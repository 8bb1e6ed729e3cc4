// The desktop sound output: an SDL audio device whose callback, on SDL's audio thread, pulls
// mono samples from the engine's mixer and spreads them over the device's channels. main()
// opens one after the window; without a device the game runs on, silent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tr {

class Mixer;

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default device and starts `mixer`; false with a message if there is no device.
  bool open(Mixer& mixer, std::string& error);
  // Stops the device, then the mixer; safe to call twice.
  void close();
  bool is_open() const { return device_ != 0; }
  // A hidden window holds the sound where it is, as a phone does for a game in the background.
  void set_paused(bool paused);

 private:
  static void callback(void* self, std::uint8_t* stream, int bytes);

  Mixer* mixer_ = nullptr;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID
  int channels_ = 0;
  bool subsystem_ = false;
  std::vector<float> mono_;  // sized for the device's buffer when opened
};

}  // namespace tr
