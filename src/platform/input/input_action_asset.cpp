/*
 * Ties an action set to its input system while both live, answers lookups across its maps, and
 * decides which bindings may feed actions. Lookups walk maps_ in order and leave the search for an
 * action to each map, so the first match wins. The binding mask and the device list work together:
 * either setter stores its value and calls refresh_bindings(), which recomputes every bound
 * control's active flag from both.
 */
#include "platform/input/input_action_asset.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/input/names.h"

namespace tr {

InputActionAsset::InputActionAsset(InputSystem& system) : system_(&system) {
  // The system keeps this raw pointer so that its destructor can disable the set and null system_.
  system.assets_.push_back(this);
}

InputActionAsset::~InputActionAsset() {
  disable();
  // system_ is null if the system was destroyed first, in which case there is no list left to
  // leave.
  if (system_) std::erase(system_->assets_, this);
}

std::vector<InputAction*> InputActionAsset::actions() const {
  std::vector<InputAction*> out;
  for (const auto& m : maps_)
    for (const auto& a : m->actions())
      out.push_back(a.get());
  return out;
}

std::vector<InputBinding> InputActionAsset::bindings() const {
  std::vector<InputBinding> out;
  for (const auto& m : maps_)
    out.insert(out.end(), m->bindings().begin(), m->bindings().end());
  return out;
}

InputActionMap* InputActionAsset::find_action_map(std::string_view name_or_id,
                                                  bool must_exist) const {
  // The id is compared only when the map has one; otherwise an empty query would match any map
  // without an id.
  for (const auto& m : maps_)
    if (same_name(m->name(), name_or_id) || (!m->id().empty() && same_name(m->id(), name_or_id)))
      return m.get();
  if (must_exist) {
    std::string known;
    for (const auto& m : maps_)
      known += (known.empty() ? "" : ", ") + m->name();
    log_error("input actions \"" + name_ + "\": no action map \"" + std::string(name_or_id) +
              "\" (maps: " + known + ")");
  }
  return nullptr;
}

InputAction* InputActionAsset::find_action(std::string_view path_name_or_id,
                                           bool must_exist) const {
  const size_t slash = path_name_or_id.find('/');
  if (slash != std::string_view::npos) {
    // "Touch/Press" looks for action "Press" in map "Touch" only. An unknown map is logged by
    // find_action_map() alone, so one miss gives one message.
    InputActionMap* map = find_action_map(path_name_or_id.substr(0, slash), must_exist);
    return map ? map->find_action(path_name_or_id.substr(slash + 1), must_exist) : nullptr;
  }
  // must_exist is not passed on, because a miss in one map is no error while a later map may have
  // the action.
  for (const auto& m : maps_)
    if (InputAction* a = m->find_action(path_name_or_id)) return a;
  if (must_exist)
    log_error("input actions \"" + name_ + "\": no action \"" + std::string(path_name_or_id) +
              "\" in any map");
  return nullptr;
}

bool InputActionAsset::contains(const InputAction& action) const {
  return &action.action_map().asset() == this;
}

int InputActionAsset::find_binding(const InputBinding& mask, InputAction** action) const {
  int index = 0;
  for (const auto& m : maps_) {
    for (const InputBinding& b : m->bindings()) {
      if (b.matches(mask)) {
        if (action) *action = m->find_action(b.action);
        return index;
      }
      // Counts across maps to agree with bindings(): after a first map of 3 bindings, the second
      // binding of the next map has index 4.
      ++index;
    }
  }
  if (action) *action = nullptr;
  return -1;
}

void InputActionAsset::enable() {
  for (const auto& m : maps_)
    m->enable();
}

void InputActionAsset::disable() {
  for (const auto& m : maps_)
    m->disable();
}

bool InputActionAsset::enabled() const {
  return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled(); });
}

void InputActionAsset::set_binding_mask(std::optional<InputBinding> mask) {
  binding_mask_ = std::move(mask);
  refresh_bindings();
}

void InputActionAsset::set_devices(std::optional<std::vector<std::string>> devices) {
  devices_ = std::move(devices);
  refresh_bindings();
}

void InputActionAsset::refresh_bindings() {
  for (const auto& m : maps_) {
    for (const auto& a : m->actions()) {
      for (InputAction::BoundControl& b : a->bound_) {
        const InputBinding& binding = m->bindings()[b.binding];
        // Without a device list every device passes; a list that is set but empty passes none, so
        // all controls go inactive.
        const bool device_ok =
            !devices_ || std::any_of(devices_->begin(), devices_->end(), [&](const auto& d) {
              return same_name(d, b.control->device);
            });
        b.active = device_ok && (!binding_mask_ || binding.matches(*binding_mask_));
      }
      // What it reads has changed: start over from the controls' present state, quietly.
      a->rest();
    }
  }
}

}  // namespace tr
