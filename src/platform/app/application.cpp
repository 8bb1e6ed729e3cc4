#include "platform/app/application.h"

#include <algorithm>

#include "platform/app/backend.h"
#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_input.h"

namespace tr {

Application::Application(Engine& engine, Backend& backend)
    : engine_(engine), backend_(backend), clock_(engine.config().fixed_step, 5) {
  // Buttons hear a touch by the path the game does, and before the game's actions do.
  ui_touches_ = engine_.input().touch_events.subscribe([this](const TouchEvent& touch) {
    if (Scene* scene = engine_.scenes().active()) ui_touch(*scene, touch);
  });
}

Application::~Application() {
  engine_.input().touch_events.unsubscribe(ui_touches_);
}

void Application::frame(float real_seconds) {
  Scene* scene = engine_.scenes().active();
  if (!scene) return;
  if (scene != stepped_scene_) {
    stepped_scene_ = scene;
    scene_step_ = 0;
  }
  Time& time = engine_.time();
  const float scale = time.time_scale;
  int steps;
  float frame_seconds;  // the scaled time this frame's update and animation advance by
  if (backend_.headless() || lockstep_) {
    steps = scale > 0 ? 1 : 0;
    real_seconds = time.fixed_delta_time;
    frame_seconds = real_seconds * scale;
    time.step_fraction = 1;
  } else {
    steps = clock_.advance(real_seconds, scale);
    frame_seconds = clock_.kept_seconds();
    time.step_fraction = clock_.leftover();
  }
  for (int i = 0; i < steps && engine_.scenes().active() == scene; ++i) {
    // Components made since the last step start before anything looks at the scene or touches
    // it, so one that subscribes in start hears this step's touches.
    scene->start_pending();
    if (before_fixed_step) before_fixed_step(*scene, scene_step_);
    // After the hook, so that a scripted touch for this step is seen by this step.
    engine_.input().dispatch();
    engine_.run_fixed_step(*scene);
    if (after_fixed_step) after_fixed_step(*scene, scene_step_);
    ++scene_step_;
  }
  // With no step due (time scale 0) the frame still hears the touches.
  if (steps == 0) {
    scene->start_pending();
    engine_.input().dispatch();
  }
  engine_.run_frame(*scene, frame_seconds, real_seconds);
  engine_.scenes().apply_pending();
}

bool Application::run_once() {
  if (!backend_.poll(engine_)) return false;
  if (engine_.services().quit_requested()) return false;
  const double now = backend_.seconds();
  if (last_seconds_ < 0) last_seconds_ = now;
  // A frame longer than a quarter second (a stall, a debugger) counts as a quarter second.
  const float dt = static_cast<float>(std::clamp(now - last_seconds_, 0.0, 0.25));
  last_seconds_ = now;
  frame(dt);
  if (Scene* scene = engine_.scenes().active()) backend_.render(engine_, *scene);
  return !(should_stop && should_stop());
}

void Application::run() {
  last_seconds_ = backend_.seconds();
  while (run_once()) {
    if (backend_.headless()) continue;
    const double start = last_seconds_;
    const int fps = engine_.services().target_frame_rate();
    if (lockstep_)
      backend_.sleep_until(start + engine_.time().fixed_delta_time);
    else if (fps > 0)
      backend_.sleep_until(start + 1.0 / fps);
  }
}

}  // namespace tr
