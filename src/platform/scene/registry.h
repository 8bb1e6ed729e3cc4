// ComponentRegistry: component kinds by type name, for content files, and the named
// operations that buttons and animation events may call on them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/component.h"

namespace tr {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Method = std::function<void(Component&)>;

  struct Kind {
    std::string name;
    std::type_index type;
    Factory make;
    std::map<std::string, Method, std::less<>> methods;
  };

  template <class T>
  class Builder {
   public:
    explicit Builder(Kind& kind) : kind_(kind) {}
    // Exposes `fn` (a member taking no arguments) as operation `name`.
    Builder& method(std::string name, void (T::*fn)()) {
      kind_.methods[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
      return *this;
    }

   private:
    Kind& kind_;
  };

  template <class T>
  Builder<T> add(std::string name) {
    Kind& k = add_kind(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
    return Builder<T>(k);
  }

  const Kind* find(std::string_view name) const;
  const Kind* find(const Component& c) const;
  std::string name_of(const Component& c) const;
  const Method* find_method(const Component& c, std::string_view method) const;
  std::vector<std::string> names() const;
  // Moves on with every kind added, so a kind looked up earlier is looked up again.
  std::uint64_t generation() const { return generation_; }

 private:
  Kind& add_kind(std::string name, std::type_index type, Factory make);
  std::map<std::string, std::unique_ptr<Kind>, std::less<>> by_name_;
  std::map<std::type_index, Kind*> by_type_;
  std::uint64_t generation_ = 0;
};

}  // namespace tr
