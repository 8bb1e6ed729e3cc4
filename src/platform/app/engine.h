// Engine: the process-wide services every scene and component reaches through
// `component.engine()`: the clock, the shared random generator, the key-value store, content
// libraries, the component registry, application services, the social and statistics
// services, the sound mixer, and the scene manager.
// One per process (tests make their own); it outlives every scene.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/event_log.h"
#include "platform/app/services.h"
#include "platform/app/social.h"
#include "platform/audio/mixer.h"
#include "platform/core/kv_store.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics_settings.h"
#include "platform/render/material.h"
#include "platform/scene/registry.h"
#include "platform/scene/template.h"

namespace tr {

class Scene;
class SceneManager;
class InputSystem;
class AnimationLibrary;

struct EngineConfig {
  std::filesystem::path assets_dir;  // empty: no content loaded
  std::filesystem::path data_dir;    // empty: the store lives in memory only
  bool headless = true;
  float fixed_step = 0.02f;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Loads project and physics settings, materials, templates and scenes, then checks every
  // template.
  std::vector<ContentError> load_content();

  const EngineConfig& config() const { return config_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  KeyValueStore& store() { return store_; }
  ComponentRegistry& registry() { return registry_; }
  // The touchscreen and the enabled input-action sets; fed by the back-end, scripts and bots.
  InputSystem& input() { return *input_; }
  // Animation clips and controllers, loaded by name from assets/anim when first asked for.
  AnimationLibrary& animations() { return *animations_; }
  TemplateLibrary& templates() { return templates_; }
  MaterialLibrary& materials() { return materials_; }
  PhysicsSettings& physics() { return physics_; }
  AppServices& services() { return *services_; }
  void set_services(std::unique_ptr<AppServices> services) { services_ = std::move(services); }
  SceneManager& scenes() { return *scenes_; }
  // Local social and statistics services; their events go to `events()`.
  SocialService& social() { return social_; }
  StatisticsService& statistics() { return statistics_; }
  EventLog& events() { return events_; }
  // The sounds: silent until an audio device starts it (never in headless runs).
  Mixer& audio() { return audio_; }

  using NoteListener = std::function<void(const std::string&)>;
  // Notes something that happened in this step ("cut", "coin_counted") for traces and tools.
  void note(std::string event) {
    for (const NoteListener& hear : note_listeners_)
      hear(event);
    if (notes_enabled_) notes_.push_back(std::move(event));
  }
  // Hears every note from now on, whether or not notes are kept (the game's sound cues listen
  // here). Listeners live as long as the engine.
  void listen_to_notes(NoteListener listener) { note_listeners_.push_back(std::move(listener)); }
  void enable_notes(bool on) { notes_enabled_ = on; }
  // The notes since the last call, oldest first.
  std::vector<std::string> take_notes() { return std::exchange(notes_, {}); }

  // One fixed step of `scene` with the clock advanced: components see the step's time.
  void run_fixed_step(Scene& scene);
  // One frame's update phase (update, animation pose, late update) and end-of-frame removal.
  void run_frame(Scene& scene, float frame_seconds, float unscaled_seconds);

 private:
  EngineConfig config_;
  Time time_;
  Random random_;
  KeyValueStore store_;
  ComponentRegistry registry_;
  TemplateLibrary templates_;
  MaterialLibrary materials_;
  PhysicsSettings physics_;
  std::unique_ptr<AppServices> services_;
  EventLog events_;
  SocialService social_{events_};
  StatisticsService statistics_{events_};
  std::unique_ptr<SceneManager> scenes_;
  Mixer audio_;
  std::vector<std::string> notes_;
  std::vector<NoteListener> note_listeners_;
  bool notes_enabled_ = false;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<AnimationLibrary> animations_;
};

}  // namespace tr
