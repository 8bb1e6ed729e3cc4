// InputActionMap: a named group of actions and the bindings that tie them to controls, as
// declared in one entry of an action set's "maps". Owned by its InputActionAsset.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_action.h"

namespace tr {

class InputActionAsset;

// One binding as declared: which control path feeds which action of the map.
struct InputBinding {
  std::string name, id, path, interactions, processors, groups, action;
  bool is_composite = false;
  bool is_part_of_composite = false;

  // True if every non-empty field of `mask` matches this binding (names and paths without
  // regard to case; `groups` matches if the two ';'-separated lists share a group).
  bool matches(const InputBinding& mask) const;
};

class InputActionMap {
 public:
  InputActionMap(InputActionAsset& asset, std::string name, std::string id);
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionAsset& asset() const { return *asset_; }
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  const std::vector<InputBinding>& bindings() const { return bindings_; }

  // By name (any case) or id; nullptr if none. With must_exist a miss is also logged as an
  // error naming the map and the action.
  InputAction* find_action(std::string_view name_or_id, bool must_exist = false) const;

  void enable();
  void disable();
  // True while any of its actions is enabled.
  bool enabled() const;

 private:
  friend class ActionSetParser;
  InputActionAsset* asset_;
  std::string name_, id_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<InputBinding> bindings_;
};

}  // namespace tr
