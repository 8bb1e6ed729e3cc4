// Engine: the process-wide services of the application. It is the context of every scene
// (clock, random generator, registry, templates, notes; see SceneContext) and provides the
// modules' services to it (physics settings, animations, the mixer); beyond that the game's
// code reaches through `component.engine()` the key-value store, the materials, application
// services, the social and statistics services, input and the scene manager.
// One per process (tests make their own); it outlives every scene.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/event_log.h"
#include "platform/app/services.h"
#include "platform/app/social.h"
#include "platform/audio/mixer.h"
#include "platform/core/data_dir_lock.h"
#include "platform/core/kv_store.h"
#include "platform/physics/physics_settings.h"
#include "platform/render/material.h"
#include "platform/scene/scene_context.h"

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

class Engine : public SceneContext {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Loads project and physics settings, materials, templates and scenes, then checks every
  // template.
  std::vector<ContentError> load_content();

  const EngineConfig& config() const { return config_; }
  KeyValueStore& store() { return store_; }
  // The touchscreen and the enabled input-action sets; fed by the back-end, scripts and bots.
  InputSystem& input() { return *input_; }
  // Animation clips and controllers, loaded by name from assets/anim when first asked for.
  AnimationLibrary& animations() { return *animations_; }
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

  std::shared_ptr<Material> find_material(std::string_view name) const override {
    return materials_.find(name);
  }
  Vec2 screen_size() const override;
  ScreenInsets safe_area() const override { return services_->safe_area(); }
  const std::filesystem::path& assets_dir() const override { return config_.assets_dir; }

  // One fixed step of `scene` with the clock advanced: components see the step's time.
  void run_fixed_step(Scene& scene);
  // One frame's update phase (update, animation pose, late update) and end-of-frame removal.
  void run_frame(Scene& scene, float frame_seconds, float unscaled_seconds);

 private:
  EngineConfig config_;
  std::unique_ptr<DataDirLock> data_lock_;  // held while this process saves in the data dir
  KeyValueStore store_;
  MaterialLibrary materials_;
  PhysicsSettings physics_;
  std::unique_ptr<AppServices> services_;
  EventLog events_;
  SocialService social_{events_};
  StatisticsService statistics_{events_};
  std::unique_ptr<SceneManager> scenes_;
  Mixer audio_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<AnimationLibrary> animations_;
};

}  // namespace tr
