/*
 * Sound is pulled, not pushed: the page's script node calls tr_web_audio_render with the raw
 * object pointer given to it in open, render has the mixer fill samples_, and the page copies that
 * block out of the WebAssembly heap. The context, node and pause flag live in
 * Module.tressrunAudio, a single slot for the page, so only one WebAudio can be open at a time.
 */
#include "platform/backend/web/web_audio.h"

#include <emscripten.h>

#include "platform/audio/mixer.h"

namespace {

// About 21 ms at 48 kHz: short enough for effects to follow the game, long enough that the
// page's own thread is not woken too often.
constexpr int kBufferFrames = 1024;

// Returns the context's sample rate, or 0 without Web Audio.
// clang-format off
EM_JS(int, tr_audio_open, (void* self, int frames), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var context;
  try {
    context = new Context({latencyHint: 'interactive'});
  } catch (e) {
    return 0;
  }
  const node = context.createScriptProcessor(frames, 0, 1);
  node.onaudioprocess = function(event) {
    const out = event.outputBuffer.getChannelData(0);
    // The call returns a byte address, while HEAPF32 is indexed in floats: address 4096 becomes
    // index 1024.
    const at = _tr_web_audio_render(self, out.length) >> 2;
    out.set(HEAPF32.subarray(at, at + out.length));
  };
  node.connect(context.destination);
  Module.tressrunAudio = {context: context, node: node, paused: false};
  const resume = function() {
    if (!Module.tressrunAudio.paused && context.state != 'running')
      context.resume().catch(function() {});
  };
  for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown'])
    document.addEventListener(type, resume, true);
  return context.sampleRate;
});

// The flag is kept beside the suspend so that a tap during a pause does not resume the context.
EM_JS(void, tr_audio_pause, (int paused), {
  const audio = Module.tressrunAudio;
  if (!audio) return;
  audio.paused = !!paused;
  const done = paused ? audio.context.suspend() : audio.context.resume();
  done.catch(function() {});
});

EM_JS(void, tr_audio_close, (), {
  const audio = Module.tressrunAudio;
  if (!audio) return;
  audio.node.disconnect();
  audio.context.close();
  Module.tressrunAudio = null;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const float* tr_web_audio_render(tr::WebAudio* audio, int frames) {
  return audio->render(frames);
}

namespace tr {

WebAudio::~WebAudio() {
  if (!mixer_) return;
  // The node holds a raw pointer to this object, so it is disconnected before the mixer stops and
  // samples_ goes.
  tr_audio_close();
  mixer_->stop();
}

bool WebAudio::open(Mixer& mixer, std::string& error) {
  samples_.assign(kBufferFrames, 0.0f);
  const int rate = tr_audio_open(this, kBufferFrames);
  if (rate <= 0) {
    error = "no sound: this browser has no Web Audio";
    return false;
  }
  // Set only on success: until then render returns silence, and the destructor has nothing to
  // close.
  mixer_ = &mixer;
  mixer.start(rate);
  return true;
}

void WebAudio::set_paused(bool paused) {
  tr_audio_pause(paused ? 1 : 0);
}

const float* WebAudio::render(int frames) {
  // The buffer only grows, so after a shorter request just the first `frames` samples are current.
  if (frames > static_cast<int>(samples_.size()))
    samples_.assign(static_cast<size_t>(frames), 0.0f);
  if (mixer_) mixer_->render(samples_.data(), frames);
  return samples_.data();
}

}  // namespace tr
