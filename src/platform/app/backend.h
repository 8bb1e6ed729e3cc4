// Backend: what the application loop needs from a platform back-end (desktop window, web
// canvas, or none). Poll delivers window and input events; render draws the active scene.
#pragma once

namespace tr {

class Engine;
class Scene;

class Backend {
 public:
  virtual ~Backend() = default;
  // Handles pending window and input events. False once the user closed the window.
  virtual bool poll(Engine& engine) = 0;
  virtual void render(Engine& engine, Scene& scene) = 0;
  // A monotonic clock in seconds.
  virtual double seconds() const = 0;
  // Waits until `deadline` (monotonic seconds), for the frame limiter.
  virtual void sleep_until(double deadline) = 0;
  // Headless back-ends run exactly one fixed step per frame, with no real clock.
  virtual bool headless() const = 0;
};

}  // namespace tr
