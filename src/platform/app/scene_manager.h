// SceneManager: the build list of scenes (index 0 opens first), the active scene, deferred
// scene loads (applied between frames, never while a scene is walked) and the objects that
// survive a load.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace tr {

class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();

  void set_build_list(std::vector<std::string> names) { build_list_ = std::move(names); }
  const std::vector<std::string>& build_list() const { return build_list_; }

  // Asks for a load at the end of the current frame. False if no such scene.
  bool load(int index);
  bool load(const std::string& name);
  // Applies a requested load now; returns true if a new scene became active.
  bool apply_pending();
  // Loads immediately (start-up and tests). Returns false and logs if it cannot.
  bool load_now(const std::string& name);
  // Starts the app at `name` as if the player had come from scene 0: scene 0 is built (its
  // objects wake, and those it keeps on load survive) and at once replaced by `name`, so it is
  // never shown. Just scene 0 when `name` is scene 0. Returns false if either load fails.
  bool boot(const std::string& name);

  Scene* active() const { return active_.get(); }
  const std::string& active_name() const { return active_name_; }
  int active_index() const;
  // Called after every scene load with the new scene (used by tools such as the trace).
  void on_loaded(std::function<void(Scene&)> callback) { on_loaded_ = std::move(callback); }

  // Marks a root object to survive scene loads.
  void keep_on_load(GameObject& root_object);

 private:
  Engine& engine_;
  std::vector<std::string> build_list_;
  std::unique_ptr<Scene> active_;
  std::string active_name_;
  std::optional<std::string> pending_;
  std::vector<Ref<GameObject>> kept_;
  std::function<void(Scene&)> on_loaded_;
};

}  // namespace tr
