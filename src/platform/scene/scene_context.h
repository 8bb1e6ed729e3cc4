// SceneContext: what a scene, its systems and its components reach beyond the scene itself: the
// clock, the shared random generator, the component registry, the templates, shared materials
// by name, the game view's size and safe area, the content folder, notes for traces and tools, and the
// services that the modules above the scene provide by type (physics settings, animations, the
// mixer). The engine is one and outlives every scene made with it; a plain one serves a test of
// the scene module alone.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/scene/registry.h"
#include "platform/scene/template.h"

namespace tr {

class Engine;
class Material;

// Insets from the game view's edges, in view units.
struct ScreenInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

class SceneContext {
 public:
  SceneContext() = default;
  SceneContext(const SceneContext&) = delete;
  SceneContext& operator=(const SceneContext&) = delete;
  virtual ~SceneContext() = default;

  Time& time() { return time_; }
  Random& random() { return random_; }
  ComponentRegistry& registry() { return registry_; }
  TemplateLibrary& templates() { return templates_; }

  // The shared material of that name, for material fields; none here.
  virtual std::shared_ptr<Material> find_material(std::string_view name) const;
  // The game view in view units.
  virtual Vec2 screen_size() const { return Vec2(720, 1280); }
  // The part of it clear of notches, rounded corners and system bars; all of it here.
  virtual ScreenInsets safe_area() const { return {}; }
  // Where the content lives; empty when none is loaded from disk.
  virtual const std::filesystem::path& assets_dir() const;

  using NoteListener = std::function<void(const std::string&)>;
  // Notes something that happened in this step ("cut", "coin_counted") for traces and tools.
  void note(std::string event) {
    for (const NoteListener& hear : note_listeners_)
      hear(event);
    if (notes_enabled_) notes_.push_back(std::move(event));
  }
  // Hears every note from now on, whether or not notes are kept (the game's sound cues listen
  // here). Listeners live as long as the context.
  void listen_to_notes(NoteListener listener) { note_listeners_.push_back(std::move(listener)); }
  void enable_notes(bool on) { notes_enabled_ = on; }
  // The notes since the last call, oldest first.
  std::vector<std::string> take_notes() { return std::exchange(notes_, {}); }

  // A module above the scene puts in a service of its own for its components to find; the
  // service outlives the context. `service` is nullptr for a kind nobody provided.
  template <class T>
  void provide(T& service) {
    for (auto& [type, p] : services_)
      if (type == typeid(T)) {
        p = &service;
        return;
      }
    services_.emplace_back(typeid(T), &service);
  }
  template <class T>
  T* service() const {
    for (const auto& [type, p] : services_)
      if (type == typeid(T)) return static_cast<T*>(p);
    return nullptr;
  }

  // The engine this context belongs to, for the game's own code. Modules below the app cannot
  // use it: they cannot include the engine's header.
  Engine& engine() const;

 protected:
  explicit SceneContext(Engine& engine) : engine_(&engine) {}

 private:
  Time time_;
  Random random_;
  ComponentRegistry registry_;
  TemplateLibrary templates_;
  std::vector<std::string> notes_;
  std::vector<NoteListener> note_listeners_;
  bool notes_enabled_ = false;
  std::vector<std::pair<std::type_index, void*>> services_;
  Engine* engine_ = nullptr;
};

}  // namespace tr
