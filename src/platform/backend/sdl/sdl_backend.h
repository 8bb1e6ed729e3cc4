// The desktop back-end: an SDL2 window (portrait 720 x 1280 by default, resizable, the game view
// filling any portrait shape from 3:4 to 9:21 with bars beyond those, high-DPI aware) with an
// OpenGL 3.3 core context and the renderer, window visibility, the primary touch (a finger, or
// the left mouse button) handed straight to the engine's input system as poll reads it, F1 for
// the debug overlay and screenshots. main() makes one, opens it, and hands it to the
// Application.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/backend.h"
#include "platform/core/math.h"
#include "platform/input/touch_event.h"
#include "platform/render/renderer.h"
#include "platform/render/viewport.h"

struct SDL_Window;

namespace tr {

class InputSystem;

struct SdlBackendOptions {
  int width = 720;  // window size in screen points
  int height = 1280;
  bool fullscreen = false;
  std::string title = "tressrun";
};

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(SdlBackendOptions options = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window, its GL context and the renderer; false with a message if it cannot.
  bool open(std::string& error);

  // Window events, and touches for the engine's input system in game-view pixels with the
  // origin bottom-left: presses in the bars are ignored, moves and lifts are given even
  // outside the view.
  bool poll(Engine& engine) override;
  void render(Engine& engine, Scene& scene) override;
  double seconds() const override;
  void sleep_until(double deadline) override;
  bool headless() const override { return false; }

  // Called with false when the window is minimised or loses focus, true when it is back.
  std::function<void(bool shown)> on_visibility;

  // Writes a PNG of the game view at the end of the next rendered frame.
  void request_screenshot(std::string path);
  enum class ScreenshotState { none, pending, written, failed };
  ScreenshotState screenshot_state() const { return screenshot_state_; }
  const std::string& screenshot_error() const { return screenshot_error_; }

  Renderer& renderer() { return *renderer_; }
  const ViewFit& view() const { return view_; }

 private:
  void update_view(Engine& engine);
  void touch(InputSystem& input, TouchEvent::Kind kind, float window_x, float window_y);
  void set_shown(InputSystem& input, bool shown);

  SdlBackendOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool sdl_started_ = false;
  std::unique_ptr<Renderer> renderer_;  // lives inside the GL context's life
  int drawable_width_ = 0, drawable_height_ = 0;
  ViewFit view_;
  bool shown_ = true;
  bool minimised_ = false, focused_ = true;
  bool touch_down_ = false;
  std::int64_t finger_ = 0;  // the finger that is the primary touch while one is down
  std::string screenshot_path_;
  ScreenshotState screenshot_state_ = ScreenshotState::none;
  std::string screenshot_error_;
};

}  // namespace tr
