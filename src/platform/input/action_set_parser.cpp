// Parsing an action-set declaration into an InputActionAsset. Every fault is reported with its
// place: nlohmann's byte position for malformed JSON, otherwise the map, action or binding
// index and the field.
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/input/input_action_asset.h"
#include "platform/input/input_system.h"
#include "platform/input/names.h"

namespace tr {

using nlohmann::json;

// Reads the tree top down: the set, then its maps with their actions and bindings, then the
// control schemes. A reader returns false at the first fault, with the message left in error_, and
// its callers pass that false up to parse, so a text yields one message at most. The asset, maps
// and actions are filled by writing their fields directly. ids_ fills up along the way, so one
// parser serves one text.
class ActionSetParser {
 public:
  ActionSetParser(InputSystem& system, std::string_view label) : system_(system), label_(label) {}

  InputActionAsset::ParseResult parse(std::string_view text) {
    json root;
    try {
      root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
      return {nullptr, std::string(label_) + ": malformed JSON at byte " + std::to_string(e.byte) +
                           " (" + line_column(text, e.byte) + "): " + e.what()};
    } catch (const json::exception& e) {  // a number too large for a double
      return {nullptr, std::string(label_) + ": " + e.what()};
    }
    // The asset is filled in place; if a reader fails, the unique_ptr destroys the half-filled one
    // and the caller gets nullptr with the message.
    auto asset = std::make_unique<InputActionAsset>(system_);
    if (!read_asset(root, *asset)) return {nullptr, std::string(label_) + ": " + error_};
    asset->refresh_bindings();
    return {std::move(asset), {}};
  }

 private:
  static std::string line_column(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }

  // Returns false so that a reader can record the message and give up in one statement. An empty
  // place leaves out the prefix.
  bool fail(const std::string& where, const std::string& what) {
    error_ = where.empty() ? what : where + ": " + what;
    return false;
  }

  // Refuses keys the layout does not have (so a misspelt field is not silently ignored);
  // keys starting with "//" are notes.
  bool known_keys(const json& object, const std::string& where,
                  std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items()) {
      if (key.rfind("//", 0) == 0) continue;
      if (std::find(keys.begin(), keys.end(), key) == keys.end())
        return fail(where, "unknown field \"" + key + "\"");
    }
    return true;
  }

  // An absent field and a null are treated alike: out keeps the value the caller gave it, and only
  // a required field fails. A required field must also be non-empty, so a name, type, path or
  // action is known to hold text once this returns true.
  bool string_field(const json& object, const std::string& where, const char* key, std::string& out,
                    bool required = false) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
      if (required) return fail(where, "missing \"" + std::string(key) + "\"");
      return true;
    }
    if (!it->is_string()) return fail(where + "." + key, "expected a string");
    out = it->get<std::string>();
    if (required && out.empty()) return fail(where + "." + key, "must not be empty");
    return true;
  }

  bool bool_field(const json& object, const std::string& where, const char* key, bool& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_boolean()) return fail(where + "." + key, "expected true or false");
    out = it->get<bool>();
    return true;
  }

  // Gives nullptr only after fail has set error_, so callers just return false. An optional list
  // that is absent gives the shared empty array instead, and the caller's loop then runs zero
  // times. The pointer leads into object or to that static array, so it is good only as long as
  // the parsed tree stands.
  const json* array_field(const json& object, const std::string& where, const char* key,
                          bool required) {
    static const json empty = json::array();
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
      if (required) fail(where, "missing \"" + std::string(key) + "\"");
      return required ? nullptr : &empty;
    }
    if (!it->is_array()) {
      fail(where + "." + key, "expected a list");
      return nullptr;
    }
    return &*it;
  }

  // Lookups take "Map/Action": a name with a slash in it could never be found.
  bool plain_name(const std::string& name, const std::string& where) {
    if (name.find('/') == std::string::npos) return true;
    return fail(where + ".name",
                "\"" + name + "\" must not contain '/', which parts map and action");
  }

  // Maps, actions and bindings share one set of ids, so a map and an action may not have the same
  // id either. An empty id counts as none given and may repeat.
  bool unique_id(const std::string& id, const std::string& where) {
    if (id.empty()) return true;
    if (!ids_.insert(id).second) return fail(where + ".id", "\"" + id + "\" is used twice");
    return true;
  }

  bool read_asset(const json& root, InputActionAsset& asset) {
    // Checked first because items() also walks a list, and a non-empty list would then be reported
    // as having an unknown field "0".
    if (!root.is_object()) return fail("", "expected an object with \"maps\"");
    if (!known_keys(root, "the set", {"name", "maps", "controlSchemes"})) return false;
    if (!string_field(root, "the set", "name", asset.name_)) return false;
    const json* maps = array_field(root, "the set", "maps", true);
    if (!maps) return false;
    for (size_t i = 0; i < maps->size(); ++i)
      if (!read_map((*maps)[i], "maps[" + std::to_string(i) + "]", asset)) return false;
    const json* schemes = array_field(root, "the set", "controlSchemes", false);
    if (!schemes) return false;
    for (size_t i = 0; i < schemes->size(); ++i)
      if (!read_scheme((*schemes)[i], "controlSchemes[" + std::to_string(i) + "]", asset))
        return false;
    return true;
  }

  // The name is read before the unknown keys are checked so that later messages can quote it:
  // where grows from maps[0] to maps[0] "Player".
  bool read_map(const json& m, std::string where, InputActionAsset& asset) {
    if (!m.is_object()) return fail(where, "expected an object");
    std::string name, id;
    if (!string_field(m, where, "name", name, true) || !plain_name(name, where)) return false;
    where += " \"" + name + "\"";
    if (!known_keys(m, where, {"name", "id", "actions", "bindings"}) ||
        !string_field(m, where, "id", id))
      return false;
    // asset.maps_ holds only the maps read so far, so the second of two equal names is the one
    // reported.
    for (const auto& other : asset.maps_)
      if (same_name(other->name(), name)) return fail(where, "a second map of that name");
    if (!unique_id(id, where)) return false;
    auto map = std::make_unique<InputActionMap>(asset, name, id);
    // Actions come before bindings because read_binding looks its action up in this map; a binding
    // read earlier would find none.
    const json* actions = array_field(m, where, "actions", true);
    if (!actions) return false;
    for (size_t i = 0; i < actions->size(); ++i)
      if (!read_action((*actions)[i], where + ".actions[" + std::to_string(i) + "]", *map))
        return false;
    const json* bindings = array_field(m, where, "bindings", false);
    if (!bindings) return false;
    for (size_t i = 0; i < bindings->size(); ++i)
      if (!read_binding((*bindings)[i], where + ".bindings[" + std::to_string(i) + "]", *map))
        return false;
    // The map joins the asset only when complete; after a failure above, it is destroyed together
    // with its actions.
    asset.maps_.push_back(std::move(map));
    return true;
  }

  bool read_action(const json& a, std::string where, InputActionMap& map) {
    if (!a.is_object()) return fail(where, "expected an object");
    std::string name, id, type_name, expected, processors, interactions;
    bool initial_check = false;
    if (!string_field(a, where, "name", name, true) || !plain_name(name, where)) return false;
    where += " \"" + name + "\"";
    if (!known_keys(a, where,
                    {"name", "type", "id", "expectedControlType", "processors", "interactions",
                     "initialStateCheck"}))
      return false;
    if (!string_field(a, where, "type", type_name, true) || !string_field(a, where, "id", id) ||
        !string_field(a, where, "expectedControlType", expected) ||
        !string_field(a, where, "processors", processors) ||
        !string_field(a, where, "interactions", interactions) ||
        !bool_field(a, where, "initialStateCheck", initial_check))
      return false;
    InputActionType type;
    if (same_name(type_name, "Button"))
      type = InputActionType::Button;
    else if (same_name(type_name, "Value"))
      type = InputActionType::Value;
    else if (same_name(type_name, "PassThrough"))
      type = InputActionType::PassThrough;
    else
      return fail(where + ".type",
                  "\"" + type_name + "\" is not one of \"Button\", \"Value\", \"PassThrough\"");
    // An empty expectation skips this check, and read_binding then accepts a control of whatever
    // type.
    if (!expected.empty() && !std::any_of(std::begin(kControlTypes), std::end(kControlTypes),
                                          [&](const char* t) { return same_name(t, expected); }))
      return fail(
          where + ".expectedControlType",
          "\"" + expected + "\" is not one of \"Button\", \"Axis\", \"Vector2\", \"Touch\"");
    if (!processors.empty())
      return fail(where + ".processors", "processors are not supported (\"" + processors + "\")");
    std::optional<PressInteraction> press;
    std::string problem;
    if (!parse_interactions(interactions, press, problem))
      return fail(where + ".interactions", "\"" + interactions + "\": " + problem);
    // InputAction::react handles PassThrough before it looks at press_, so an interaction here
    // would have no effect.
    if (press && type == InputActionType::PassThrough)
      return fail(where + ".interactions", "a PassThrough action takes no interaction");
    if (map.find_action(name)) return fail(where, "a second action of that name in the map");
    if (!unique_id(id, where)) return false;
    auto action = std::make_unique<InputAction>(map, name, id, type);
    action->expected_control_type_ = expected;
    action->interactions_ = interactions;
    action->processors_ = processors;
    action->initial_state_check_ = initial_check;
    action->press_ = press;
    map.actions_.push_back(std::move(action));
    return true;
  }

  // Ties one control to one action of the same map. Faults that need only the JSON are checked
  // first, then the lookups, and the map and action change only after all of them have passed.
  bool read_binding(const json& b, std::string where, InputActionMap& map) {
    if (!b.is_object()) return fail(where, "expected an object");
    if (!known_keys(b, where,
                    {"name", "id", "path", "interactions", "processors", "groups", "action",
                     "isComposite", "isPartOfComposite"}))
      return false;
    InputBinding binding;
    if (!string_field(b, where, "name", binding.name) ||
        !string_field(b, where, "id", binding.id) ||
        !string_field(b, where, "path", binding.path, true) ||
        !string_field(b, where, "interactions", binding.interactions) ||
        !string_field(b, where, "processors", binding.processors) ||
        !string_field(b, where, "groups", binding.groups) ||
        !string_field(b, where, "action", binding.action, true) ||
        !bool_field(b, where, "isComposite", binding.is_composite) ||
        !bool_field(b, where, "isPartOfComposite", binding.is_part_of_composite))
      return false;
    if (binding.is_composite || binding.is_part_of_composite)
      return fail(where, "composite bindings are not supported");
    // An action has a single press_ for all its bindings, so it could not honour an interaction
    // that differs from binding to binding.
    if (!binding.interactions.empty())
      return fail(where + ".interactions", "put interactions on the action, not the binding");
    if (!binding.processors.empty())
      return fail(where + ".processors", "processors are not supported");
    if (!unique_id(binding.id, where)) return false;
    InputAction* action = map.find_action(binding.action);
    if (!action) return fail(where + ".action", "the map has no action \"" + binding.action + "\"");
    // The control is resolved now and its pointer kept in bound_; the action later reads values
    // through it without looking the path up again.
    const InputControl* control = system_.find_control(binding.path);
    if (!control) {
      std::string known;
      for (const std::string& p : system_.control_paths())
        known += (known.empty() ? "" : ", ") + p;
      return fail(where + ".path", "no control \"" + binding.path + "\" (controls: " + known + ")");
    }
    const std::string& expected = action->expected_control_type();
    if (!expected.empty() && !fits(control->value.type, expected))
      return fail(where + ".path", "\"" + binding.path + "\" is a " +
                                       std::string(control_type_name(control->value.type)) +
                                       " control; action \"" + action->name() + "\" expects " +
                                       expected);
    // The size before the push_back is the index the binding is about to get: with two bindings
    // already in the map it is 2. Pushing the binding first would make the index one too high.
    action->bound_.push_back({static_cast<int>(map.bindings_.size()), control, true});
    map.bindings_.push_back(std::move(binding));
    return true;
  }

  bool read_scheme(const json& s, std::string where, InputActionAsset& asset) {
    if (!s.is_object()) return fail(where, "expected an object");
    if (!known_keys(s, where, {"name", "bindingGroup", "devices"})) return false;
    InputControlScheme scheme;
    if (!string_field(s, where, "name", scheme.name, true) ||
        !string_field(s, where, "bindingGroup", scheme.binding_group))
      return false;
    const json* devices = array_field(s, where, "devices", false);
    if (!devices) return false;
    for (size_t i = 0; i < devices->size(); ++i) {
      const std::string at = where + ".devices[" + std::to_string(i) + "]";
      const json& d = (*devices)[i];
      if (!d.is_object()) return fail(at, "expected an object");
      if (!known_keys(d, at, {"devicePath", "isOptional", "isOR"})) return false;
      std::string path;
      // One variable takes both flags: they are checked to be true or false, and the scheme keeps
      // only the device path.
      bool flag = false;
      if (!string_field(d, at, "devicePath", path, true) ||
          !bool_field(d, at, "isOptional", flag) || !bool_field(d, at, "isOR", flag))
        return false;
      scheme.devices.push_back(path);
    }
    asset.schemes_.push_back(std::move(scheme));
    return true;
  }

  // Tells whether a control of this type can feed an action with that expectation. A Button
  // control fits two, Button and Axis; Vector2 and Touch fit only their own.
  static bool fits(ControlType type, const std::string& expected) {
    switch (type) {
      case ControlType::Button:
        return same_name(expected, "Button") || same_name(expected, "Axis");
      case ControlType::Vector2:
        return same_name(expected, "Vector2");
      case ControlType::Touch:
        return same_name(expected, "Touch");
    }
    return false;
  }

  // A name added here needs a case in fits, or bindings to such an action would all be refused. It
  // also belongs in the message of read_action, which spells the names out.
  static constexpr const char* kControlTypes[] = {"Button", "Axis", "Vector2", "Touch"};

  InputSystem& system_;
  std::string_view label_;
  std::string error_;
  std::set<std::string> ids_;
};

// The parser is a temporary, so each call starts with no ids and no error, and the label, held as
// a view, need only last for the call.
InputActionAsset::ParseResult InputActionAsset::from_json(InputSystem& system,
                                                          std::string_view json_text,
                                                          std::string_view label) {
  return ActionSetParser(system, label).parse(json_text);
}

}  // namespace tr
