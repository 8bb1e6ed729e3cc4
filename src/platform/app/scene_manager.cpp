/*
 * Switches scenes in two steps: load only notes a name, and apply_pending later hands it to
 * load_now, which does the swap. Objects in kept_ are carried into the new scene before the old
 * one is destroyed. boot skips the waiting step and calls load_now directly.
 */
#include "platform/app/scene_manager.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/scene/template.h"

namespace tr {

SceneManager::~SceneManager() = default;

bool SceneManager::load(int index) {
  if (index < 0 || index >= static_cast<int>(build_list_.size())) {
    log_warning("no scene at index " + std::to_string(index));
    return false;
  }
  // Only the index is checked here; a listed name without a template is found out by load_now. A
  // later request replaces an earlier one.
  pending_ = build_list_[static_cast<size_t>(index)];
  return true;
}

bool SceneManager::load(const std::string& name) {
  if (!engine_.templates().find_scene(name)) {
    log_warning("no scene named \"" + name + "\"");
    return false;
  }
  pending_ = name;
  return true;
}

bool SceneManager::apply_pending() {
  if (!pending_) return false;
  // Copied and cleared before loading, so a load requested while the new scene is being built
  // stays pending instead of being wiped.
  const std::string name = *pending_;
  pending_.reset();
  return load_now(name);
}

bool SceneManager::load_now(const std::string& name) {
  const Template* t = engine_.templates().find_scene(name);
  if (!t) {
    log_error("no scene named \"" + name + "\"");
    return false;
  }
  // Has to exist before the old scene is reset, because the kept objects move into it. The lookup
  // comes earlier still, so an unknown name leaves the active scene untouched.
  auto next = std::make_unique<Scene>(engine_, name);
  if (active_) {
    for (auto& ref : kept_)
      if (GameObject* g = ref.get()) active_->move_to(*g, *next);
  }
  // The old scene goes before the new one is built, as a player would expect of a load.
  active_.reset();
  active_ = std::move(next);
  active_name_ = name;
  std::vector<ContentError> errors;
  TemplateBuilder(*active_).build(*t, nullptr, errors);
  for (const auto& e : errors)
    log_error(e.to_string());
  if (on_loaded_) on_loaded_(*active_);
  // Content errors give false although the new scene is already active; in boot, such errors in
  // scene 0 stop the second load.
  return errors.empty();
}

bool SceneManager::boot(const std::string& name) {
  if (build_list_.empty() || build_list_.front() == name) return load_now(name);
  return load_now(build_list_.front()) && load_now(name);
}

int SceneManager::active_index() const {
  const auto it = std::find(build_list_.begin(), build_list_.end(), active_name_);
  return it == build_list_.end() ? -1 : static_cast<int>(it - build_list_.begin());
}

void SceneManager::keep_on_load(GameObject& root_object) {
  // A child may be passed: its topmost ancestor is what gets kept.
  GameObject* root = &root_object.transform().root()->game_object();
  for (auto& ref : kept_)
    if (ref.get() == root) return;
  kept_.emplace_back(root);
}

}  // namespace tr
