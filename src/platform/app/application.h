// Application: the main loop. Each frame: poll events, run the fixed steps that the frame clock
// says are due (each framed by the step hooks), the frame update, removals, pending scene loads,
// then render and wait for the target frame rate. Headless, every frame is one fixed step.
// While it lives, the active scene's UI hears every touch the input system applies.
#pragma once

#include <functional>

#include "platform/app/frame_clock.h"
#include "platform/input/notifier.h"
#include "platform/input/touch_event.h"

namespace tr {

class Backend;
class Engine;
class Scene;

class Application {
 public:
  Application(Engine& engine, Backend& backend);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Called around every fixed step with the step's index since the active scene was loaded.
  std::function<void(Scene&, long long step)> before_fixed_step;
  std::function<void(Scene&, long long step)> after_fixed_step;
  // Asked after every frame is rendered; returning true ends the loop, so the last frame shown
  // is that of the last step run.
  std::function<bool()> should_stop;

  // Runs until the window is closed, quit is asked for, or should_stop says so.
  void run();
  // One pass of run()'s loop without its wait, for hosts that pace frames themselves (the
  // browser's animation frames): poll, frame, render. False once the loop would have ended.
  bool run_once();
  // One frame of `real_seconds` (used by run(), and by tests).
  void frame(float real_seconds);

  long long scene_step() const { return scene_step_; }
  // Lockstep: one fixed step per frame with the frame time equal to the step, paced in real
  // time. A windowed run then steps exactly as a headless one, so recordings and scripts
  // replay the same game in either.
  void set_lockstep(bool on) { lockstep_ = on; }

 private:
  Engine& engine_;
  Backend& backend_;
  FrameClock clock_;
  Notifier<const TouchEvent&>::Token ui_touches_;
  long long scene_step_ = 0;
  bool lockstep_ = false;
  Scene* stepped_scene_ = nullptr;
  double last_seconds_ = -1;  // the backend's clock at the last run_once; -1 before the first
};

}  // namespace tr
