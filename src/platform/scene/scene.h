// Scene: owns the GameObjects of one loaded scene and runs their moments in the frame order
//   fixed_step():  starts, fixed_update of every live component, then each system's
//                  after_fixed_update (the physics step and its trigger events);
//   frame_update(): starts, update, systems' after_update (animation pose), late_update;
//   end_frame():   removes the objects marked during the frame, with their children.
// Objects created while the scene is being walked get their first call in the next phase;
// removed objects get no further calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/game_object.h"

namespace tr {

class Engine;
class SceneContext;
class Template;
class TemplateRef;

// A per-scene service that hooks into the frame (physics world, animation, renderer lists).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void after_fixed_update() {}
  virtual void after_update() {}
  // Called before an object's components are destroyed (after their on_disable).
  virtual void on_object_removed(GameObject&) {}
};

class Scene {
 public:
  explicit Scene(SceneContext& context, std::string name = "scene");
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  SceneContext& context() const { return context_; }
  // The engine, for the game's own code (see SceneContext::engine).
  Engine& engine() const;
  const std::string& name() const { return name_; }

  // A new empty object, at the root or under `parent` (at the parent's origin).
  GameObject& create_object(std::string name = "GameObject", Transform* parent = nullptr);
  // Builds an object tree from a template; its placement is taken relative to `parent`.
  // Returns nullptr (and logs) if the template cannot be built.
  GameObject* instantiate(const Template& t, Transform* parent = nullptr);
  GameObject* instantiate(const TemplateRef& t, Transform* parent = nullptr);
  // Marks the object and its children for removal at the end of the frame.
  void destroy(GameObject& object);
  // Removes the object and its children at once when the scene is between its phases (where
  // input and button presses reach the game), so their memory is free for what comes next;
  // inside a phase it marks them, as destroy() does.
  void destroy_now(GameObject& object);

  // Lookups see active objects only.
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
  // A root object by name, or a path below one ("hud/win").
  GameObject* find(std::string_view path) const;
  template <class T>
  std::vector<T*> find_components(bool include_inactive = false) const {
    std::vector<T*> out;
    for (Transform* root : roots_) {
      auto part = root->game_object().get_components_in_children<T>(include_inactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  const std::vector<Transform*>& roots() const { return roots_; }
  size_t object_count() const { return objects_.size(); }

  // The frame phases, in the order the application loop runs them.
  void fixed_step();
  void frame_update();
  void end_frame();
  bool walking() const { return walking_; }
  // Fixed steps begun in this scene, and the number of the one being run (0 between steps).
  std::uint64_t fixed_steps() const { return fixed_steps_; }
  std::uint64_t stepping() const { return stepping_; }

  // Runs start() on the component now if it is live and has not started.
  void ensure_started(Component& c);
  // Starts every component still waiting for its start. The loop calls it before the frame's
  // input is dispatched, so a component that subscribes in start hears its first frame's touches.
  void start_pending();

  template <class T>
  T& system() {
    for (auto& [type, s] : systems_)
      if (type == typeid(T)) return static_cast<T&>(*s);
    systems_.emplace_back(typeid(T), std::make_unique<T>(*this));
    return static_cast<T&>(*systems_.back().second);
  }
  template <class T>
  T* find_system() const {
    for (auto& [type, s] : systems_)
      if (type == typeid(T)) return static_cast<T*>(s.get());
    return nullptr;
  }

  // Moves a root object with its subtree into another scene, as for objects that survive a
  // scene load. Its components see on_disable here and on_enable there.
  void move_to(GameObject& root_object, Scene& target);

 private:
  friend class GameObject;
  friend class Component;
  friend class TemplateBuilder;
  friend class TemplateBuildPass;

  GameObject& add_object(std::unique_ptr<GameObject> object, Transform* parent);
  // Objects by tag, in the order they were tagged, so tag lookups need not walk the scene.
  void index_tag(GameObject& object);
  void unindex_tag(GameObject& object);
  void attach(GameObject& object, Transform* parent);
  void detach(GameObject& object);
  void queue_start(Component& c);
  void run_starts();
  // The update lists stay in walking order (roots in order, an object's components before its
  // children's) without a walk of the whole tree: a subtree that leaves its place takes its
  // entries with it, a component switched off (or on a switched-off object) leaves them, an
  // object that may have gained running components waits in list_additions_ until its
  // subtree's entries are put in place before the next walk, and a component whose hook is
  // dropped keeps its entries (the walk skips them) until the lists are compacted. A list being
  // walked is never changed: what changes during a walk is done after it, or the lists are
  // built anew.
  void update_lists();
  void rebuild_lists();
  void note_list_addition(GameObject& object);
  void note_list_stop(GameObject& object);
  void note_hook_dropped() { ++list_garbage_; }
  void drop_from_lists(const Transform& top);
  void drop_stopped(const Transform& top);
  void add_to_lists(GameObject& top);
  // The live components of the active subtrees on `stack`, in walking order, by hook.
  static void collect_hooks(std::vector<Transform*> stack, std::vector<Component*>& fixed,
                            std::vector<Component*>& update, std::vector<Component*>& late);
  void compact_lists();
  template <class F>
  void walk(Component::Hook hook, std::vector<Component*>& list, F&& call);
  void remove_now(GameObject& object);
  // Detaches `object` and tells the systems its subtree is leaving; returns the subtree,
  // parents first. The objects are still owned here until released.
  std::vector<GameObject*> take_out(GameObject& object);
  std::unique_ptr<GameObject> release(GameObject& object);

  SceneContext& context_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object, in no particular order
  std::vector<Transform*> roots_;                     // root order: the walking order
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
  std::vector<Component*> fixed_list_, update_list_, late_list_;
  std::vector<Component*> start_queue_;
  std::vector<Ref<GameObject>> removal_queue_;
  std::unordered_map<std::string, std::vector<GameObject*>> by_tag_;
  bool lists_dirty_ = true;                   // the lists are to be built afresh
  std::vector<GameObject*> list_additions_;   // flagged list_pending_
  std::vector<GameObject*> stopped_in_walk_;  // whose stopped components leave after the walk
  size_t list_garbage_ = 0;                   // hooks dropped since the last compaction
  bool walking_ = false;
  std::uint64_t fixed_steps_ = 0, stepping_ = 0;
  bool in_phase_ = false;  // inside fixed_step, frame_update or end_frame
};

}  // namespace tr
