// The web sound output: a Web Audio context whose script processor pulls mono samples from the
// engine's mixer on the page's own thread. Browsers let a page sound only after a tap, so the
// first touch, click or key resumes the context. The web entry point opens one after the
// canvas; without Web Audio the game plays on, silent.
#pragma once

#include <string>
#include <vector>

namespace tr {

class Mixer;

class WebAudio {
 public:
  WebAudio() = default;
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Makes the context and starts `mixer` at the context's rate; false with a message if the
  // browser has no Web Audio.
  bool open(Mixer& mixer, std::string& error);
  // A hidden page holds the sound where it is.
  void set_paused(bool paused);

  // The page's audio callback: fills and returns the next `frames` samples.
  const float* render(int frames);

 private:
  Mixer* mixer_ = nullptr;
  std::vector<float> samples_;
};

}  // namespace tr
