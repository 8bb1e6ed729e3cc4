#include "platform/app/engine.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_library.h"
#include "platform/app/scene_manager.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene.h"

namespace tr {

Engine::Engine(EngineConfig config)
    : SceneContext(*this),
      config_(std::move(config)),
      services_(std::make_unique<AppServices>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      input_(std::make_unique<InputSystem>()),
      animations_(std::make_unique<AnimationLibrary>(
          config_.assets_dir.empty() ? std::filesystem::path() : config_.assets_dir / "anim")) {
  time().fixed_delta_time = config_.fixed_step;
  time().delta_time = config_.fixed_step;
  provide(physics_);
  provide(*animations_);
  provide(audio_);
  if (!config_.data_dir.empty()) {
    data_lock_ = std::make_unique<DataDirLock>(config_.data_dir);
    store_ = KeyValueStore(config_.data_dir / "save.txt");
    if (data_lock_->held()) {
      store_.remove_leftovers();
    } else {
      // Two processes saving in turn would each write over the other's progress: the second
      // plays, but saves nothing.
      log_warning("the data directory " + config_.data_dir.string() + ": " + data_lock_->problem() +
                  "; this run plays without saving");
      store_.keep_read_only(data_lock_->in_use() ? "another tressrun holds the save"
                                                 : "its folder cannot be locked");
    }
    store_.load();
    events_ = EventLog(config_.data_dir / "events.jsonl");
  }
}

Engine::~Engine() {
  // Scenes first: their components may still reach the libraries while being torn down.
  scenes_.reset();
}

std::vector<ContentError> Engine::load_content() {
  std::vector<ContentError> errors;
  if (config_.assets_dir.empty()) return errors;
  const auto project_file = config_.assets_dir / "project.json";
  std::ifstream in(project_file);
  if (!in) {
    errors.push_back({project_file.string(), "", "", "cannot be read"});
    return errors;
  }
  nlohmann::json project = nlohmann::json::parse(in, nullptr, false);
  if (project.is_discarded() || !project.is_object()) {
    errors.push_back({project_file.string(), "", "", "not a JSON object"});
    return errors;
  }
  if (auto scenes = project.find("scenes"); scenes != project.end() && scenes->is_array()) {
    std::vector<std::string> names;
    for (const auto& s : *scenes)
      if (s.is_string()) names.push_back(s.get<std::string>());
    scenes_->set_build_list(std::move(names));
  } else {
    errors.push_back({project_file.string(), "", "scenes", "expected a list of scene names"});
  }
  if (auto step = project.find("fixed_step"); step != project.end()) {
    if (step->is_number() && step->get<float>() > 0.001f && step->get<float>() < 1.0f) {
      config_.fixed_step = step->get<float>();
      time().fixed_delta_time = config_.fixed_step;
    } else {
      errors.push_back({project_file.string(), "", "fixed_step", "expected seconds in (0.001, 1)"});
    }
  }
  const auto materials_file = config_.assets_dir / "materials.json";
  if (std::filesystem::exists(materials_file)) {
    const std::string problem = materials_.load_file(materials_file.string());
    if (!problem.empty()) errors.push_back({"", "", "", problem});
  }
  const auto physics_file = config_.assets_dir / "physics.json";
  if (std::filesystem::exists(physics_file)) {
    auto problems = physics_.load_file(physics_file);
    errors.insert(errors.end(), problems.begin(), problems.end());
  }
  auto more = templates().load_directory(config_.assets_dir);
  errors.insert(errors.end(), more.begin(), more.end());
  if (!errors.empty()) return errors;
  return templates().validate(*this);
}

Vec2 Engine::screen_size() const {
  return Vec2(static_cast<float>(services_->screen_width()),
              static_cast<float>(services_->screen_height()));
}

void Engine::run_fixed_step(Scene& scene) {
  Time& t = time();
  t.delta_time = t.fixed_delta_time;
  scene.fixed_step();
  ++t.fixed_step_count;
  t.time += t.fixed_delta_time;
}

void Engine::run_frame(Scene& scene, float frame_seconds, float unscaled_seconds) {
  Time& t = time();
  t.frame_delta_time = frame_seconds;
  t.unscaled_delta_time = unscaled_seconds;
  t.delta_time = frame_seconds;
  scene.frame_update();
  scene.end_frame();
  ++t.frame_count;
  t.delta_time = t.fixed_delta_time;
}

}  // namespace tr
