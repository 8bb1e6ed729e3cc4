// The web back-end: the page's canvas with a WebGL 2 context. The page sizes the canvas to the
// screen (any portrait shape from 3:4 to 9:21); its drawing buffer is the game view in view
// units, so the HUD keeps its size, and the screen's safe-area insets reach the UI. A finger or
// the left mouse button is the primary touch, handed to the engine's input system at each poll;
// the page's visibility and its "turn your phone" card pause the game. The web entry point makes
// one, opens it and runs a frame in each of the browser's animation frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/backend.h"
#include "platform/core/math.h"
#include "platform/input/touch_event.h"
#include "platform/render/renderer.h"
#include "platform/render/viewport.h"

namespace tr {

struct WebBackendOptions {
  std::string canvas = "#canvas";       // CSS selector of the page's canvas
  std::string safe_area = "#safe";      // an element whose padding is the screen's safe-area insets
  std::string rotate_card = "#rotate";  // shown instead of the game on a phone held sideways
};

class WebBackend final : public Backend {
 public:
  explicit WebBackend(WebBackendOptions options = {});
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // Makes the WebGL 2 context and the renderer and starts listening to the page's events;
  // false with a message if the browser cannot.
  bool open(std::string& error);

  // Hands the engine's input system the touches the page has sent since the last poll (the
  // browser calls back between frames, as SDL queues its events), in game-view pixels with the
  // origin bottom-left; moves and lifts outside the canvas are given too.
  bool poll(Engine& engine) override;
  void render(Engine& engine, Scene& scene) override;
  double seconds() const override;
  void sleep_until(double) override {}  // the browser paces the frames
  bool headless() const override { return false; }

  // Called with false when the page is hidden (another tab, the phone locked) or the phone is
  // turned sideways, true when the game is back. The browser sends no animation frames to a
  // hidden page, so that is called from the event.
  std::function<void(bool shown)> on_visibility;

  Renderer* renderer() { return renderer_.get(); }

 private:
  friend struct WebEvents;
  // A touch at page (client) coordinates, in CSS pixels.
  void touch(TouchEvent::Kind kind, double client_x, double client_y);
  void set_shown(bool shown);
  void update_shown();
  bool make_renderer(std::string& error);
  // Reads the canvas's size and the safe area from the page, resizes the drawing buffer to the
  // view's units when the shape changed, and tells the engine.
  void measure(Engine& engine);

  WebBackendOptions options_;
  ViewFit view_{
      {0, 0, kReferenceViewWidth, kReferenceViewHeight}, kReferenceViewWidth, kReferenceViewHeight};
  bool page_visible_ = true;
  bool sideways_ = false;      // the rotate card is up
  std::intptr_t context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  std::unique_ptr<Renderer> renderer_;
  bool context_lost_ = false;
  bool shown_ = true;
  std::vector<TouchEvent> touches_;  // sent by the page since the last poll
  bool touch_down_ = false;
  bool mouse_down_ = false;
  long finger_ = -1;  // the browser's touch that is the primary touch while one is down
};

}  // namespace tr
