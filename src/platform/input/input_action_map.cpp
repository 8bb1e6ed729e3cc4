/*
 * Searches a map's actions, switches them on and off together, and tests bindings against a mask,
 * which serves both the asset's find_binding() and its refresh_bindings().
 */
#include "platform/input/input_action_map.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/names.h"

namespace tr {

bool InputBinding::matches(const InputBinding& mask) const {
  // An empty mask field accepts anything, so a mask with all fields empty matches every binding.
  auto field = [](const std::string& want, const std::string& have) {
    return want.empty() || same_name(want, have);
  };
  if (!field(mask.name, name) || !field(mask.id, id) || !field(mask.path, path) ||
      !field(mask.action, action))
    return false;
  if (mask.groups.empty()) return true;
  // One shared group is enough: mask "mouse" matches groups "Touch;Mouse". A binding without
  // groups fails as soon as the mask names one.
  for (std::string_view want : split_groups(mask.groups))
    for (std::string_view have : split_groups(groups))
      if (same_name(want, have)) return true;
  return false;
}

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : asset_(&asset), name_(std::move(name)), id_(std::move(id)) {}

InputAction* InputActionMap::find_action(std::string_view name_or_id, bool must_exist) const {
  // With duplicate names the earlier action wins, and an action without an id is never matched by
  // id.
  for (const auto& a : actions_)
    if (same_name(a->name(), name_or_id) || (!a->id().empty() && same_name(a->id(), name_or_id)))
      return a.get();
  if (must_exist) {
    std::string known;
    for (const auto& a : actions_)
      known += (known.empty() ? "" : ", ") + a->name();
    log_error("input actions \"" + asset_->name() + "\": map \"" + name_ + "\" has no action \"" +
              std::string(name_or_id) + "\" (actions: " + known + ")");
  }
  return nullptr;
}

void InputActionMap::enable() {
  for (const auto& a : actions_)
    a->enable();
}

void InputActionMap::disable() {
  for (const auto& a : actions_)
    a->disable();
}

bool InputActionMap::enabled() const {
  // False for a map without actions, and true even if only some of them are enabled.
  return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

}  // namespace tr
