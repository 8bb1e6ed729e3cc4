/*
 * Builds the services of the application, loads its content from the assets directory and moves
 * one scene through steps and frames. The constructor wires the libraries into the scene context
 * and opens the save under a lock. `load_content` gathers faults into a list and goes on where it
 * can, so one run reports as many as possible. `run_fixed_step` and `run_frame` share the clock in
 * `time()`, whose `delta_time` holds the fixed step except during a frame's update.
 */
#include "platform/app/engine.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_library.h"
#include "platform/app/scene_manager.h"
#include "platform/core/content_json.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene.h"

namespace tr {

// `config_` is declared first among the members, so it is already filled when `animations_` reads
// the assets directory from it; the parameter `config` has been moved from by then.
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
    // The lock is tried before the save file is touched, because its outcome decides whether this
    // run may clear leftovers and write, or only read.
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
    // Loading comes after the read-only choice and happens either way, so a run that cannot save
    // still asks for the stored values.
    store_.load();
    // Assigned in place: `social_` and `statistics_` were constructed with this very object.
    events_ = EventLog(config_.data_dir / "events.jsonl");
  }
}

// Members are destroyed in reverse order of declaration, so without the explicit reset
// `animations_`, `input_` and `audio_` would be gone before the scenes.
Engine::~Engine() {
  // Scenes first: their components may still reach the libraries while being torn down.
  scenes_.reset();
}

// An empty list means success, also when there is no assets directory. Only an unreadable project
// file stops the load at once.
std::vector<ContentError> Engine::load_content() {
  std::vector<ContentError> errors;
  if (config_.assets_dir.empty()) return errors;
  const auto project_file = config_.assets_dir / "project.json";
  std::string problem;
  const std::optional<nlohmann::json> read = read_content_json(project_file, problem);
  if (!read || !read->is_object()) {
    errors.push_back({project_file.string(), "", "", read ? "expected a JSON object" : problem});
    return errors;
  }
  const nlohmann::json& project = *read;
  std::vector<std::string> build_list;
  if (auto scenes = project.find("scenes"); scenes != project.end() && scenes->is_array()) {
    for (size_t i = 0; i < scenes->size(); ++i) {
      const auto& s = (*scenes)[i];
      if (s.is_string() && !s.get<std::string>().empty())
        build_list.push_back(s.get<std::string>());
      else
        errors.push_back({project_file.string(), "", "scenes[" + std::to_string(i) + "]",
                          "expected a scene name"});
    }
  } else {
    errors.push_back({project_file.string(), "", "scenes", "expected a list of scene names"});
  }
  // Optional: without it the configured step stays. Both bounds are excluded, so 0.001 and 1 are
  // refused. Application copies `config().fixed_step` into its frame clock when constructed, so
  // content must be loaded before that for the clock to use the project's step.
  if (auto step = project.find("fixed_step"); step != project.end()) {
    if (step->is_number() && step->get<float>() > 0.001f && step->get<float>() < 1.0f) {
      config_.fixed_step = step->get<float>();
      time().fixed_delta_time = config_.fixed_step;
    } else {
      errors.push_back({project_file.string(), "", "fixed_step", "expected seconds in (0.001, 1)"});
    }
  }
  const auto materials_file = config_.assets_dir / "materials.json";
  // With `ec` the checks below report no exception, and `symlink_status` looks at the link itself,
  // so a dangling link counts as present and reaches the loader.
  std::error_code ec;
  // A missing file means none of its kind; anything else by its name is read, or refused.
  if (std::filesystem::exists(std::filesystem::symlink_status(materials_file, ec))) {
    const std::string fault = materials_.load_file(materials_file.string());
    if (!fault.empty()) errors.push_back({"", "", "", fault});
  }
  const auto physics_file = config_.assets_dir / "physics.json";
  if (std::filesystem::exists(std::filesystem::symlink_status(physics_file, ec))) {
    auto problems = physics_.load_file(physics_file);
    errors.insert(errors.end(), problems.begin(), problems.end());
  }
  auto more = templates().load_directory(config_.assets_dir);
  errors.insert(errors.end(), more.begin(), more.end());
  // Scene names can be looked up only now, after `load_directory` has read the scenes.
  for (size_t i = 0; i < build_list.size(); ++i)
    if (!templates().find_scene(build_list[i]))
      errors.push_back({project_file.string(), "", "scenes[" + std::to_string(i) + "]",
                        "no scene named \"" + build_list[i] + "\" in scenes/"});
  scenes_->set_build_list(std::move(build_list));
  // Validation runs only after a load without faults, so it works on the complete set of
  // templates.
  if (!errors.empty()) return errors;
  return templates().validate(*this);
}

Vec2 Engine::screen_size() const {
  return Vec2(static_cast<float>(services_->screen_width()),
              static_cast<float>(services_->screen_height()));
}

void Engine::run_fixed_step(Scene& scene) {
  Time& t = time();
  // Set again each step, since `load_content` can change the step. The count and time move on only
  // after the scene has run, so components see the time at which their step begins.
  t.delta_time = t.fixed_delta_time;
  scene.fixed_step();
  ++t.fixed_step_count;
  t.time += t.fixed_delta_time;
}

void Engine::run_frame(Scene& scene, float frame_seconds, float unscaled_seconds) {
  Time& t = time();
  t.frame_delta_time = frame_seconds;
  t.unscaled_delta_time = unscaled_seconds;
  // Update code reads the frame's duration through the same `delta_time` as fixed-step code. The
  // last line puts the step back, so hooks and touch handlers that run between frames don't read a
  // frame's length.
  t.delta_time = frame_seconds;
  scene.frame_update();
  scene.end_frame();
  ++t.frame_count;
  t.delta_time = t.fixed_delta_time;
}

}  // namespace tr
