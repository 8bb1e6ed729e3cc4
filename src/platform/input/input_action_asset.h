// InputActionAsset: an action set parsed from its JSON declaration ({"name", "maps":
// [{"name", "id", "actions": [...], "bindings": [...]}], "controlSchemes": [...]}). Its
// bindings are resolved against the devices of the InputSystem it was parsed for, which raises
// its actions' notifications while they are enabled. Owned by whoever parsed it; destroying
// it disables it.
//
// Lookups by name never abort: a miss returns nullptr, and with must_exist it is also logged
// as an error naming the set and the missing name, so a caller that must have the thing
// (a control set's constructor) checks for nullptr and gives up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_action_map.h"

namespace tr {

class InputSystem;

struct InputControlScheme {
  std::string name;
  std::string binding_group;
  std::vector<std::string> devices;  // device paths ("<Touchscreen>")
};

class InputActionAsset {
 public:
  struct ParseResult {
    std::unique_ptr<InputActionAsset> asset;  // null on error
    // "<label>: <where>: <what>", where is "malformed JSON at byte N ..." or a path into the
    // declaration such as maps[0] "Touch".actions[1] "Touchpress".interactions.
    std::string error;
  };
  // `label` names the declaration in messages (a file, or the class that carries it).
  static ParseResult from_json(InputSystem& system, std::string_view json_text,
                               std::string_view label = "input actions");

  explicit InputActionAsset(InputSystem& system);
  ~InputActionAsset();
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
  const std::vector<InputControlScheme>& control_schemes() const { return schemes_; }
  // Every action of every map, map by map: what enumerating the set yields.
  std::vector<InputAction*> actions() const;
  // Every binding of every map, map by map.
  std::vector<InputBinding> bindings() const;

  InputActionMap* find_action_map(std::string_view name_or_id, bool must_exist = false) const;
  // "Map/Action", or an action's name or id in any map (the first map that has it).
  InputAction* find_action(std::string_view path_name_or_id, bool must_exist = false) const;
  bool contains(const InputAction& action) const;
  // The index into bindings() of the first binding that matches `mask` (see
  // InputBinding::matches), and its action; -1 and nullptr if none.
  int find_binding(const InputBinding& mask, InputAction** action = nullptr) const;

  void enable();
  void disable();
  // True while any of its actions is enabled.
  bool enabled() const;

  // Only bindings that match the mask feed their actions (none set: all of them).
  const std::optional<InputBinding>& binding_mask() const { return binding_mask_; }
  void set_binding_mask(std::optional<InputBinding> mask);
  // Only controls of these devices (by layout name, "Touchscreen") feed the actions.
  const std::optional<std::vector<std::string>>& devices() const { return devices_; }
  void set_devices(std::optional<std::vector<std::string>> devices);

  // The system it was parsed for; nullptr once that system is gone.
  InputSystem* system() const { return system_; }

 private:
  friend class InputSystem;
  friend class ActionSetParser;
  void refresh_bindings();

  InputSystem* system_;
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputControlScheme> schemes_;
  std::optional<InputBinding> binding_mask_;
  std::optional<std::vector<std::string>> devices_;
};

}  // namespace tr
