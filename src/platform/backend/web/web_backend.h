// The web back-end: the page's canvas with a WebGL 2 context, drawn at the 720 x 1280 game view
// and scaled by the page to fit the screen at 9:16; a finger or the left mouse button as the
// primary pointer; the page's visibility. The web entry point makes one, opens it and runs a
// frame in each of the browser's animation frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/backend.h"
#include "platform/core/math.h"
#include "platform/render/renderer.h"
#include "platform/render/viewport.h"
#include "platform/ui/ui_input.h"

namespace tr {

struct WebBackendOptions {
  std::string canvas = "#canvas";  // CSS selector of the page's canvas
  int width = 720;                 // the game view, in canvas pixels
  int height = 1280;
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

  bool poll(Engine& engine) override;
  void render(Engine& engine, Scene& scene) override;
  double seconds() const override;
  void sleep_until(double) override {}  // the browser paces the frames
  bool headless() const override { return false; }

  // Called with false when the page is hidden (another tab, the phone locked), true when it is
  // back. The browser sends no animation frames meanwhile, so it is called from the event.
  std::function<void(bool shown)> on_visibility;
  // The primary pointer pressed, moved while pressed, and released, in game-view pixels with
  // the origin bottom-left. Moves and releases outside the canvas are given too.
  std::function<void(PointerKind kind, Vec2 position)> on_pointer;

  Renderer* renderer() { return renderer_.get(); }

 private:
  friend struct WebEvents;
  // A pointer at page (client) coordinates, in CSS pixels.
  void pointer(PointerKind kind, double client_x, double client_y);
  void set_shown(bool shown);
  bool make_renderer(std::string& error);

  WebBackendOptions options_;
  std::intptr_t context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  std::unique_ptr<Renderer> renderer_;
  bool context_lost_ = false;
  bool shown_ = true;
  bool pointer_down_ = false;
  bool mouse_down_ = false;
  long finger_ = -1;  // the touch that is the primary pointer while one is down
};

}  // namespace tr
