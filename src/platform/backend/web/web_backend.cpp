#include "platform/backend/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/gl.h"

namespace tr {

namespace {

// The canvas's place on the page in CSS pixels: left, top, width, height.
// clang-format off
EM_JS(void, tr_canvas_rect, (const char* selector, double* out), {
  const canvas = document.querySelector(UTF8ToString(selector));
  const r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
  HEAPF64[(out >> 3) + 0] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
});
// clang-format on

// The canvas's size, the screen's safe-area insets over the canvas (left, top, right, bottom),
// all in CSS pixels, and whether the rotate card is up: seven numbers. The safe element covers
// the page with env(safe-area-inset-*) as its padding.
// clang-format off
EM_JS(void, tr_page_layout, (const char* canvas_selector, const char* safe_selector,
                             const char* card_selector, double* out), {
  const canvas = document.querySelector(UTF8ToString(canvas_selector));
  const safe = document.querySelector(UTF8ToString(safe_selector));
  const card = document.querySelector(UTF8ToString(card_selector));
  const r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
  let inset = [0, 0, 0, 0];
  if (safe) {
    const s = getComputedStyle(safe);
    const px = (v) => parseFloat(v) || 0;
    const left = px(s.paddingLeft), top = px(s.paddingTop);
    const right = innerWidth - px(s.paddingRight), bottom = innerHeight - px(s.paddingBottom);
    inset = [Math.max(0, left - r.left), Math.max(0, top - r.top),
             Math.max(0, r.left + r.width - right), Math.max(0, r.top + r.height - bottom)];
  }
  const values = [r.width, r.height].concat(inset);
  values.push(card && getComputedStyle(card).display !== 'none' ? 1 : 0);
  for (let i = 0; i < values.length; ++i) HEAPF64[(out >> 3) + i] = values[i];
});
// clang-format on

}  // namespace

// The page's events, handed to the back-end. Returning true stops the browser's own handling:
// no scrolling, zooming or text selection by touch, and no mouse events made up from touches.
struct WebEvents {
  static EM_BOOL touch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto& b = *static_cast<WebBackend*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const double x = static_cast<double>(t.clientX), y = static_cast<double>(t.clientY);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (b.touch_down_) continue;  // one finger steers; the others are ignored
        b.finger_ = t.identifier;
        b.touch(TouchEvent::down, x, y);
      } else if (t.identifier == b.finger_ && b.touch_down_) {
        b.touch(type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchEvent::move : TouchEvent::up, x, y);
      }
    }
    return EM_TRUE;
  }

  static EM_BOOL mouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto& b = *static_cast<WebBackend*>(data);
    const double x = static_cast<double>(e->clientX), y = static_cast<double>(e->clientY);
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0 || b.touch_down_) return EM_FALSE;
        b.mouse_down_ = true;
        b.touch(TouchEvent::down, x, y);
        return EM_TRUE;
      case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (!b.mouse_down_ || !b.touch_down_) return EM_FALSE;
        b.touch(TouchEvent::move, x, y);
        return EM_TRUE;
      case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button != 0 || !b.mouse_down_) return EM_FALSE;
        b.mouse_down_ = false;
        if (b.touch_down_) b.touch(TouchEvent::up, x, y);
        return EM_TRUE;
      default:
        return EM_FALSE;
    }
  }

  static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    auto& b = *static_cast<WebBackend*>(data);
    b.page_visible_ = !e->hidden;
    b.update_shown();
    return EM_FALSE;
  }

  // A phone may take the GL context away from a page in the background. Claiming the event lets
  // the browser give it back, and then the renderer is made anew.
  static EM_BOOL context_lost(int, const void*, void* data) {
    auto& b = *static_cast<WebBackend*>(data);
    b.context_lost_ = true;
    log_warning("the WebGL context was lost; waiting for it to come back");
    return EM_TRUE;
  }
  static EM_BOOL context_restored(int, const void*, void* data) {
    auto& b = *static_cast<WebBackend*>(data);
    std::string error;
    b.renderer_.reset();
    if (b.make_renderer(error)) {
      b.context_lost_ = false;
      log_info("the WebGL context is back");
    } else {
      log_error("cannot draw again after the WebGL context came back: " + error);
    }
    return EM_TRUE;
  }
};

WebBackend::WebBackend(WebBackendOptions options) : options_(std::move(options)) {}

WebBackend::~WebBackend() {
  const char* canvas = options_.canvas.c_str();
  emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  renderer_.reset();  // its GL objects go while the context is still there
  if (context_)
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool WebBackend::open(std::string& error) {
  const char* canvas = options_.canvas.c_str();
  // The drawing buffer is the game view in view units; the page stretches the canvas over the
  // screen, whose shape the buffer follows (see measure).
  if (emscripten_set_canvas_element_size(canvas, view_.width, view_.height) !=
      EMSCRIPTEN_RESULT_SUCCESS) {
    error = "the page has no canvas '" + options_.canvas + "'";
    return false;
  }
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(canvas, &attributes);
  if (context <= 0) {
    error = "this browser cannot draw with WebGL 2";
    return false;
  }
  context_ = context;
  emscripten_webgl_make_context_current(context);
  if (!make_renderer(error)) return false;
  log_info(std::string("WebGL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
           " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  emscripten_set_touchstart_callback(canvas, this, EM_FALSE, &WebEvents::touch);
  emscripten_set_touchmove_callback(canvas, this, EM_FALSE, &WebEvents::touch);
  emscripten_set_touchend_callback(canvas, this, EM_FALSE, &WebEvents::touch);
  emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, &WebEvents::touch);
  // A drag that leaves the canvas goes on until the button is let go anywhere.
  emscripten_set_mousedown_callback(canvas, this, EM_FALSE, &WebEvents::mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                    &WebEvents::mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                  &WebEvents::mouse);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebEvents::visibility);
  emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, &WebEvents::context_lost);
  emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE,
                                               &WebEvents::context_restored);
  EmscriptenVisibilityChangeEvent state;
  if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS)
    page_visible_ = shown_ = !state.hidden;
  return true;
}

bool WebBackend::make_renderer(std::string& error) {
  renderer_ = std::make_unique<Renderer>();
  if (renderer_->init(error)) return true;
  renderer_.reset();
  return false;
}

void WebBackend::touch(TouchEvent::Kind kind, double client_x, double client_y) {
  double rect[4];
  tr_canvas_rect(options_.canvas.c_str(), rect);
  if (rect[2] <= 0 || rect[3] <= 0) return;
  // The canvas is the view, so a share of its width is the same share of the view's units.
  const Vec2 fraction(static_cast<float>((client_x - rect[0]) / rect[2]),
                      static_cast<float>((client_y - rect[1]) / rect[3]));
  const Vec2 p = window_to_view(fraction, view_.pixels.width, view_.pixels.height, view_);
  if (kind == TouchEvent::down) touch_down_ = true;
  if (kind == TouchEvent::up) touch_down_ = false;
  touches_.push_back({kind, p});
}

void WebBackend::update_shown() {
  set_shown(page_visible_ && !sideways_);
}

void WebBackend::set_shown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  // A press held while the page goes away would never see its release, and a button under
  // the finger must not be clicked by a touch the player never ended.
  if (!shown && touch_down_) {
    touch_down_ = false;
    mouse_down_ = false;
    // Moved off the view, then lifted, as InputSystem::let_go does.
    touches_.push_back({TouchEvent::move, Vec2(-1)});
    touches_.push_back({TouchEvent::up, Vec2(-1)});
  }
  if (on_visibility) on_visibility(shown);
}

void WebBackend::measure(Engine& engine) {
  double page[7];
  tr_page_layout(options_.canvas.c_str(), options_.safe_area.c_str(), options_.rotate_card.c_str(),
                 page);
  const double css_width = page[0], css_height = page[1];
  sideways_ = page[6] != 0;
  update_shown();
  if (css_width < 1 || css_height < 1) return;  // hidden: keep the last shape
  // The page keeps the canvas's shape within the view's range, so the whole canvas is the view.
  int width = 0, height = 0;
  view_units(static_cast<int>(std::lround(css_width)), static_cast<int>(std::lround(css_height)),
             width, height);
  if (width != view_.width || height != view_.height) {
    // Resizing clears the buffer; the frame is drawn again in this same animation frame, so the
    // page never shows it empty.
    emscripten_set_canvas_element_size(options_.canvas.c_str(), width, height);
    view_ = ViewFit{{0, 0, width, height}, width, height};
  }
  AppServices& services = engine.services();
  services.set_screen_size(width, height);
  const float k = static_cast<float>(width / css_width);  // view units per CSS pixel
  services.set_safe_area({static_cast<float>(page[2]) * k, static_cast<float>(page[3]) * k,
                          static_cast<float>(page[4]) * k, static_cast<float>(page[5]) * k});
}

bool WebBackend::poll(Engine& engine) {
  measure(engine);
  for (const TouchEvent& t : touches_)
    engine.input().touch(t);
  touches_.clear();
  return true;
}

void WebBackend::render(Engine& engine, Scene& scene) {
  if (!renderer_ || context_lost_ || !shown_) return;
  renderer_->render(scene, view_.pixels.width, view_.pixels.height, view_.pixels,
                    engine.time().frame_delta_time);
}

double WebBackend::seconds() const {
  return emscripten_get_now() / 1000.0;
}

}  // namespace tr
