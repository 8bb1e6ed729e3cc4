// Component: a piece of behaviour or data on a GameObject. The scene calls its moments:
//   awake (once, when created on an active object or at its first activation),
//   on_enable / on_disable (following the enabled flag and the object's activity),
//   start (once, before its first step, frame or trigger call),
//   fixed_update (each fixed step), update (each frame), late_update (after the animation pose),
//   on_trigger_enter / _stay / _exit (after the physics step that found them).
// A hook that a component does not override costs nothing after its first call.
#pragma once

#include <cstdint>
#include <string>

namespace tr {

class GameObject;
class Transform;
class Scene;
class Engine;
class SceneContext;
class Collider;
class FieldVisitor;
class ContentErrors;
class DebugDraw;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& game_object() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  // The clock, random numbers, registry, notes and services the component may use.
  SceneContext& context() const;
  // The whole engine, for the game's own components (see SceneContext::engine).
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool is_active_and_enabled() const { return live_; }
  bool started() const { return started_; }

  // Declares the designer-set fields once, for loading and for inspection.
  virtual void visit_fields(FieldVisitor&) {}
  // Refuses values the component cannot work with, naming the field.
  virtual void validate(ContentErrors&) const {}

  virtual void awake() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void start() {}
  virtual void fixed_update();
  virtual void update();
  virtual void late_update();
  virtual void on_trigger_enter(Collider& other);
  virtual void on_trigger_stay(Collider& other);
  virtual void on_trigger_exit(Collider& other);
  // Draws design-time helpers (only while the debug overlay is shown).
  virtual void on_debug_draw(DebugDraw&) {}

  enum Hook : std::uint8_t {
    kFixedUpdate = 1,
    kUpdate = 2,
    kLateUpdate = 4,
    kTriggerEnter = 8,
    kTriggerStay = 16,
    kTriggerExit = 32,
  };
  bool wants(Hook hook) const { return (hooks_ & hook) != 0; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class TemplateBuildPass;
  void drop_hook(Hook hook);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // on_enable called and on_disable not since
  bool started_ = false;
  bool start_queued_ = false;
  std::uint8_t hooks_ = 0xff;
};

}  // namespace tr
