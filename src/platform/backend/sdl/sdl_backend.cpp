/*
 * Runs the game in a desktop window with SDL and OpenGL 3.3. open() must succeed first; after that
 * poll() turns SDL's events into touches and visibility changes, and render() draws the scene and
 * shows it. The drawable size and the view fitted into it are refreshed by poll() and shared by
 * touch mapping and drawing, so both agree on where the picture lies. One finger is followed at a
 * time, from its press to its release or until the window is no longer shown.
 */
#include "platform/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/png_file.h"

namespace tr {

SdlBackend::SdlBackend(SdlBackendOptions options) : options_(std::move(options)) {}

// Each step is tested on its own because open() can fail halfway and leaves the clearing up to
// this destructor.
SdlBackend::~SdlBackend() {
  renderer_.reset();  // its GL objects go while the context is still there
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_started_) SDL_Quit();
}

bool SdlBackend::open(std::string& error) {
  // The mouse stands in for a finger: its left button and motion arrive as touch events, and
  // real touches make no extra mouse events, so there is one pointer stream.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  sdl_started_ = true;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // A portrait window taller than the screen is shrunk to fit, keeping its shape.
  int width = options_.width, height = options_.height;
  SDL_Rect usable;
  if (!options_.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
      height > usable.h) {
    // Multiplied before dividing, as the integer quotient width / height would be 0 for a portrait
    // shape. A 1080 x 1920 window on 1000 usable rows becomes 562 x 1000.
    width = width * usable.h / height;
    height = usable.h;
  }
  // With high DPI allowed, the drawable may have more pixels than the window has units, so
  // update_view() asks for its size separately.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // epoxy gives the version as ten times the major number plus the minor, so 3.2 reads as 32. It
  // needs the context to be current.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version() / 10) +
            "." + std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  if (SDL_GL_SetSwapInterval(1) != 0) log_info("no vsync: frames are paced by the clock alone");
  // Made only once the context is current, since init() sets up GL objects in it.
  renderer_ = std::make_unique<Renderer>();
  if (!renderer_->init(error)) return false;
  log_info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
           " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void SdlBackend::update_view(Engine& engine) {
  SDL_GL_GetDrawableSize(window_, &drawable_width_, &drawable_height_);
  view_ = fit_view(drawable_width_, drawable_height_);
  // A minimised window has no area; the game keeps the last size it saw.
  if (!view_.empty()) engine.services().set_screen_size(view_.width, view_.height);
}

void SdlBackend::set_shown(InputSystem& input, bool shown) {
  // Several window events can report the same change; on_visibility hears of it once.
  if (shown == shown_) return;
  shown_ = shown;
  // A press held while the window goes away would never see its release, and a button under
  // the finger must not be clicked by a touch the player never ended.
  if (!shown && touch_down_) {
    // With the flag down, later motion and the release of this finger are ignored, so the press
    // cannot end twice.
    touch_down_ = false;
    input.let_go();
  }
  if (on_visibility) on_visibility(shown);
}

// SDL gives finger positions as fractions of the window, 0 to 1, so the drawable size goes along
// with them. Moves and releases are not checked against the view: a drag may leave it and its
// release still arrives.
void SdlBackend::touch(InputSystem& input, TouchEvent::Kind kind, float window_x, float window_y) {
  input.touch(
      {kind, window_to_view(Vec2(window_x, window_y), drawable_width_, drawable_height_, view_)});
}

bool SdlBackend::poll(Engine& engine) {
  if (!window_) return false;
  update_view(engine);
  InputSystem& input = engine.input();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // Returns at once, leaving any later events unread.
        return false;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:  // unmapped: minimised by some desktops, or off screen
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Done here as well as at the top, so touches later in the same queue are mapped with
            // the new size.
            update_view(engine);
            break;
          default:
            break;
        }
        // The game counts as shown only when it is both unminimised and focused. Losing focus
        // alone does not stop render(), which checks minimised_.
        set_shown(input, !minimised_ && focused_);
        break;
      case SDL_KEYDOWN:
        // Key repeats are skipped, or holding F1 would flicker the overlay.
        if (e.key.keysym.sym == SDLK_F1 && !e.key.repeat)
          renderer_->set_debug_overlay(!renderer_->debug_overlay());
        break;
      case SDL_FINGERDOWN:
        if (!touch_down_) {
          const Vec2 p = window_to_view(Vec2(e.tfinger.x, e.tfinger.y), drawable_width_,
                                        drawable_height_, view_);
          // A press outside the view leaves touch_down_ false, so the rest of that finger's motion
          // is dropped too and another finger can still start a touch.
          if (!view_contains(view_, p)) break;
          touch_down_ = true;
          finger_ = e.tfinger.fingerId;
          input.touch({TouchEvent::down, p});
        }
        break;
      case SDL_FINGERMOTION:
        if (touch_down_ && e.tfinger.fingerId == finger_)
          touch(input, TouchEvent::move, e.tfinger.x, e.tfinger.y);
        break;
      case SDL_FINGERUP:
        if (touch_down_ && e.tfinger.fingerId == finger_) {
          touch_down_ = false;
          touch(input, TouchEvent::up, e.tfinger.x, e.tfinger.y);
        }
        break;
      default:
        break;
    }
  }
  return true;
}

void SdlBackend::render(Engine& engine, Scene& scene) {
  // A pending screenshot waits through these skipped frames and is taken from the next one drawn.
  if (!window_ || minimised_ || view_.empty()) return;
  renderer_->render(scene, drawable_width_, drawable_height_, view_.pixels,
                    engine.time().frame_delta_time);
  // Read before the swap, after which the back buffer's contents are undefined.
  if (screenshot_state_ == ScreenshotState::pending) {
    std::vector<std::uint8_t> pixels;
    if (!renderer_->read_pixels(view_.pixels, pixels)) {
      screenshot_error_ = screenshot_path_ + ": cannot read the frame back";
    } else {
      // write_png returns an empty string on success, which the state below is chosen by.
      screenshot_error_ =
          write_png(screenshot_path_, view_.pixels.width, view_.pixels.height, pixels);
    }
    screenshot_state_ =
        screenshot_error_.empty() ? ScreenshotState::written : ScreenshotState::failed;
  }
  SDL_GL_SwapWindow(window_);
}

double SdlBackend::seconds() const {
  // The counter's frequency is fixed while the system runs, so it is asked for once. The counter's
  // zero is arbitrary: only differences between two readings mean anything.
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void SdlBackend::sleep_until(double deadline) {
  const double remaining = deadline - seconds();
  // The wait is cut to whole milliseconds: with 16.7 ms left it asks for 16. A deadline already
  // past, or 1 ms away or less, returns at once, which also keeps a negative value out of the
  // unsigned cast.
  if (remaining > 0.001) SDL_Delay(static_cast<Uint32>(remaining * 1000));
}

void SdlBackend::request_screenshot(std::string path) {
  // There is room for one request: a second one before the next drawn frame replaces the first.
  screenshot_path_ = std::move(path);
  screenshot_state_ = ScreenshotState::pending;
  screenshot_error_.clear();
}

}  // namespace tr
