// GameObject: a node of the scene graph with a name, a tag, a physics layer, an active flag, a
// transform and components. Owned by its Scene; removal is deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace tr {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);
  bool marked_for_removal() const { return marked_for_removal_; }

  // Adds a component; its awake and on_enable run at once when the object is active.
  template <class T, class... Args>
  T& add_component(Args&&... args) {
    return static_cast<T&>(add_component(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& add_component(std::unique_ptr<Component> component);

  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object's and its descendants' components of kind T, depth first; inactive objects are
  // skipped unless asked for.
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) {
    std::vector<T*> out;
    collect_in_children(include_inactive, [&](Component* c) {
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    });
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the registered operation `method` on every component of this object that has one.
  // Returns how many were called.
  int send_message(std::string_view method);

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class TemplateBuilder;
  friend class TemplateBuildPass;
  friend const LifeToken& life_token(const GameObject*);

  template <class F>
  void collect_in_children(bool include_inactive, F&& f) {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (const auto& c : components_)
      f(c.get());
    for (Transform* child : transform_.children_)
      child->game_object().collect_in_children(include_inactive, f);
  }
  bool reparent(GameObject* parent, bool keep_world);
  void refresh_activity();       // recomputes active_in_hierarchy for this subtree
  void activate_components();    // awake + on_enable where due
  void deactivate_components();  // on_disable where due

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // set once the object is attached and activated
  bool marked_for_removal_ = false;
  bool built_ = true;          // false while a template is still filling it in
  bool list_pending_ = false;  // in the scene's list_additions_
  size_t scene_index_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  LifeToken life_ = std::make_shared<const int>(0);
};

}  // namespace tr
