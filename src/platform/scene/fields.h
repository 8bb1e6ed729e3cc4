// FieldVisitor: each component declares its designer-set fields once, in visit_fields(); the
// same declaration serves loading from content files, inspection and traces.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"
#include "platform/scene/ref.h"

namespace tr {

class Material;
class Template;

// A reference to a template by name ("@coin" in content files).
class TemplateRef {
 public:
  TemplateRef() = default;
  // Holds a bare pointer and, unlike Ref, watches no life token, so the template must outlive this
  // reference.
  explicit TemplateRef(const Template* t) : t_(t) {}
  const Template* get() const { return t_; }
  explicit operator bool() const { return t_ != nullptr; }

 private:
  const Template* t_ = nullptr;
};

// Type-erased access to a Ref<T> of a component kind, for visitors.
class ComponentSlot {
 public:
  virtual ~ComponentSlot() = default;
  // Binds to the first component of the slot's kind on `object`; false if it has none.
  virtual bool bind(GameObject& object) = 0;
  virtual void clear() = 0;
  virtual Component* get() const = 0;
};

// Type-erased access to a vector of Ref<T>, so a visitor can fill or read the list without knowing
// T.
class ComponentListSlot {
 public:
  virtual ~ComponentListSlot() = default;
  virtual void clear() = 0;
  virtual bool add(GameObject& object) = 0;
  virtual size_t size() const = 0;
  virtual Component* at(size_t i) const = 0;
};

// Virtual functions cannot be templates, so the two field templates below wrap a component
// reference or list in a slot and pass it to a virtual call. Values come as mutable references,
// which lets one declaration serve both reading and writing.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void field(std::string_view name, bool& v) = 0;
  virtual void field(std::string_view name, int& v) = 0;
  virtual void field(std::string_view name, float& v) = 0;
  virtual void field(std::string_view name, Vec3& v) = 0;
  virtual void field(std::string_view name, ColorRGBA& v) = 0;
  virtual void field(std::string_view name, std::string& v) = 0;
  virtual void field(std::string_view name, LayerMask& v) = 0;
  virtual void field(std::string_view name, Ref<GameObject>& v) = 0;
  virtual void field(std::string_view name, Ref<Transform>& v) = 0;
  virtual void field(std::string_view name, std::vector<Ref<GameObject>>& v) = 0;
  virtual void field(std::string_view name, TemplateRef& v) = 0;
  virtual void field(std::string_view name, std::vector<TemplateRef>& v) = 0;
  virtual void field(std::string_view name, std::shared_ptr<Material>& v) = 0;
  virtual void component_field(std::string_view name, ComponentSlot& slot) = 0;
  virtual void component_list_field(std::string_view name, ComponentListSlot& slot) = 0;

  // The constraint needs T to be a complete type where the field is declared; a forward
  // declaration is not enough.
  template <std::derived_from<Component> T>
  void field(std::string_view name, Ref<T>& ref) {
    // The slot lives on the stack for this one call, so a visitor must not keep it after
    // component_field returns.
    struct Slot final : ComponentSlot {
      explicit Slot(Ref<T>& r) : ref(r) {}
      bool bind(GameObject& o) override {
        T* c = o.get_component<T>();
        // Assigned even when c is null, so a failed bind also drops the earlier target.
        ref = Ref<T>(c);
        return c != nullptr;
      }
      void clear() override { ref.reset(); }
      Component* get() const override { return ref.get(); }
      Ref<T>& ref;
    } slot(ref);
    component_field(name, slot);
  }

  template <std::derived_from<Component> T>
  void field(std::string_view name, std::vector<Ref<T>>& list) {
    struct Slot final : ComponentListSlot {
      explicit Slot(std::vector<Ref<T>>& l) : list(l) {}
      void clear() override { list.clear(); }
      bool add(GameObject& o) override {
        T* c = o.get_component<T>();
        // A miss leaves the list as it was. Duplicates are not filtered: adding the same object
        // twice gives two entries.
        if (c) list.emplace_back(c);
        return c != nullptr;
      }
      size_t size() const override { return list.size(); }
      // i must be below size(). An entry whose object was removed still counts there but comes
      // back as null.
      Component* at(size_t i) const override { return list[i].get(); }
      std::vector<Ref<T>>& list;
    } slot(list);
    component_list_field(name, slot);
  }
};

// Collects problems that validate() finds, each naming its field.
class ContentErrors {
 public:
  // Appends without filtering, so several problems may name the same field, and they stay in the
  // order they were found.
  void add(std::string field, std::string message) {
    items_.push_back({std::move(field), std::move(message)});
  }
  struct Item {
    std::string field, message;
  };
  const std::vector<Item>& items() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<Item> items_;
};

}  // namespace tr
