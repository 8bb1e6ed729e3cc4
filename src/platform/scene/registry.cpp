/*
 * Keeps component kinds in two maps: one by name, which owns each Kind, and one by type, which
 * points to the same objects. Method lookup goes from a component to its kind, then to the named
 * operation, and a miss at either step gives null.
 */
#include "platform/scene/registry.h"

#include <typeinfo>

namespace tr {

ComponentRegistry::Kind& ComponentRegistry::add_kind(std::string name, std::type_index type,
                                                     Factory make) {
  // name is copied here because it is moved into the map key below.
  auto kind = std::make_unique<Kind>(Kind{name, type, std::move(make), {}});
  Kind& k = *kind;
  ++generation_;
  by_type_[type] = &k;
  by_name_[std::move(name)] = std::move(kind);
  return k;
}

const ComponentRegistry::Kind* ComponentRegistry::find(std::string_view name) const {
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second.get();
}

const ComponentRegistry::Kind* ComponentRegistry::find(const Component& c) const {
  // typeid gives the object's most derived type, so an unregistered subclass of a registered kind
  // is not found.
  const auto it = by_type_.find(typeid(c));
  return it == by_type_.end() ? nullptr : it->second;
}

std::string ComponentRegistry::name_of(const Component& c) const {
  const Kind* k = find(c);
  return k ? k->name : std::string(typeid(c).name());
}

const ComponentRegistry::Method* ComponentRegistry::find_method(const Component& c,
                                                                std::string_view method) const {
  const Kind* k = find(c);
  if (!k) return nullptr;
  const auto it = k->methods.find(method);
  return it == k->methods.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, kind] : by_name_)
    out.push_back(name);
  return out;
}

}  // namespace tr
