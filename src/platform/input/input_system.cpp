#include "platform/input/input_system.h"

#include <algorithm>
#include <memory>

#include "platform/input/input_action.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/names.h"

namespace tr {

namespace {

// The enabled actions as they are when a walk begins, with a way to tell whether each is
// still there and enabled when its turn comes (a handler may disable or destroy any of them).
struct Live {
  InputAction* action;
  std::weak_ptr<const int> life;
};

}  // namespace

InputSystem::~InputSystem() {
  for (InputActionAsset* asset : assets_) {
    asset->disable();
    asset->system_ = nullptr;
  }
}

const InputControl* InputSystem::find_control(std::string_view path) const {
  for (const InputControl* c : touchscreen_.controls())
    if (same_name(c->path, path)) return c;
  return nullptr;
}

std::vector<std::string> InputSystem::control_paths() const {
  std::vector<std::string> out;
  for (const InputControl* c : touchscreen_.controls())
    out.push_back(c->path);
  return out;
}

void InputSystem::add_enabled(InputAction& action) {
  if (std::find(enabled_.begin(), enabled_.end(), &action) == enabled_.end())
    enabled_.push_back(&action);
}

void InputSystem::remove_enabled(InputAction& action) {
  std::erase(enabled_, &action);
}

void InputSystem::dispatch() {
  if (dispatching_) return;
  dispatching_ = true;
  feed({});
  std::vector<TouchEvent> events;
  events.swap(queue_);
  for (TouchEvent e : events) {
    const auto changed = touchscreen_.apply(e);
    if (changed.empty()) continue;
    if (e.kind == TouchEvent::up) e.position = touchscreen_.position();
    touch_events.raise([] { return true; }, e);
    feed(changed);
  }
  dispatching_ = false;
}

// Hands one event's changed controls to every enabled action (with none, runs the pending
// initial-state checks instead): all of them take their new values first, then each raises its
// notifications, so no handler sees a value from before the event.
void InputSystem::feed(const std::vector<const InputControl*>& changed) {
  std::vector<Live> live;
  live.reserve(enabled_.size());
  for (InputAction* a : enabled_)
    if (changed.empty() ? a->take_initial() : a->take(changed)) live.push_back({a, a->life_});
  for (const Live& l : live)
    if (!l.life.expired() && l.action->enabled()) l.action->react();
}

}  // namespace tr
