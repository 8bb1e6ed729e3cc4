// Sets a designer field by the name content gives it, through the component's own field
// declaration, as a scene file would: for a test that starts a component in a state only
// content may give it (a hair's length, the runner's initial mode). A name or type the
// component does not declare fails the test.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace tr::test {

// Fails the running test: the component declares no such field.
void no_such_field(std::string_view name);

template <class T>
class FieldSetter final : public FieldVisitor {
 public:
  FieldSetter(std::string_view name, const T& value) : name_(name), value_(value) {}
  bool found() const { return found_; }

  void field(std::string_view n, bool& v) override { set(n, v); }
  void field(std::string_view n, int& v) override { set(n, v); }
  void field(std::string_view n, float& v) override { set(n, v); }
  void field(std::string_view n, Vec3& v) override { set(n, v); }
  void field(std::string_view n, ColorRGBA& v) override { set(n, v); }
  void field(std::string_view n, std::string& v) override { set(n, v); }
  void field(std::string_view n, LayerMask& v) override { set(n, v); }
  void field(std::string_view n, Ref<GameObject>& v) override { set(n, v); }
  void field(std::string_view n, Ref<Transform>& v) override { set(n, v); }
  void field(std::string_view n, std::vector<Ref<GameObject>>& v) override { set(n, v); }
  void field(std::string_view n, TemplateRef& v) override { set(n, v); }
  void field(std::string_view n, std::vector<TemplateRef>& v) override { set(n, v); }
  void field(std::string_view n, std::shared_ptr<Material>& v) override { set(n, v); }
  void component_field(std::string_view, ComponentSlot&) override {}
  void component_list_field(std::string_view, ComponentListSlot&) override {}

 private:
  template <class U>
  void set(std::string_view n, U& v) {
    if constexpr (std::is_same_v<U, T>) {
      if (n == name_) {
        v = value_;
        found_ = true;
      }
    }
  }

  std::string_view name_;
  const T& value_;
  bool found_ = false;
};

template <class T>
void set_field(Component& component, std::string_view name, const T& value) {
  if constexpr (std::is_enum_v<T>) {
    set_field(component, name, static_cast<int>(value));
    return;
  }
  FieldSetter<T> setter(name, value);
  component.visit_fields(setter);
  if (!setter.found()) no_such_field(name);
}

}  // namespace tr::test
