// InputAction: one action of an action map ("Touchpress"), fed by the controls its bindings
// name. It raises `started`, `performed` and `canceled` while enabled, only from
// InputSystem::dispatch() (between fixed steps, never inside one):
//   Button       started + performed when pressed to the press point, canceled when released
//                to the release point;
//   Value        started + performed when actuated, performed on each change, canceled at zero;
//   PassThrough  performed on every value change;
//   Press(behavior=b) on a Button or Value action: started at the press, performed there for
//                b = 0 or 2 and at the release for b = 1 or 2, canceled once back at zero.
// When one device event changes several controls (a touch going down moves its position too),
// every action takes its new value before any notification of that event is raised, so a
// handler reads the event's values whatever order the actions were enabled in.
// Disabling an action is silent: an action in progress is reset without a cancel, because
// notifications arrive only while enabled. Owned by its InputActionMap.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input_value.h"
#include "platform/input/interaction.h"
#include "platform/input/notifier.h"

namespace tr {

class InputAction;
class InputActionMap;
struct InputControl;

enum class InputActionType { Button, Value, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// What a handler receives: the action, the phase of this notification and the value then.
class CallbackContext {
 public:
  CallbackContext(InputAction& action, InputActionPhase phase, InputValue value,
                  const InputControl* control)
      : action_(&action), phase_(phase), value_(value), control_(control) {}

  InputAction& action() const { return *action_; }
  InputActionPhase phase() const { return phase_; }
  bool started() const { return phase_ == InputActionPhase::Started; }
  bool performed() const { return phase_ == InputActionPhase::Performed; }
  bool canceled() const { return phase_ == InputActionPhase::Canceled; }
  // The control whose change raised it (nullptr for an initial-state check with none).
  const InputControl* control() const { return control_; }
  template <class T>
  T read_value() const {
    return value_as<T>(value_);
  }

 private:
  InputAction* action_;
  InputActionPhase phase_;
  InputValue value_;
  const InputControl* control_;
};

class InputAction {
 public:
  using Notification = Notifier<const CallbackContext&>;

  InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type);
  ~InputAction();
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionType type() const { return type_; }
  const std::string& expected_control_type() const { return expected_control_type_; }
  const std::string& interactions() const { return interactions_; }
  const std::string& processors() const { return processors_; }
  bool initial_state_check() const { return initial_state_check_; }
  InputActionMap& action_map() const { return *map_; }

  void enable();
  void disable();
  bool enabled() const { return enabled_; }
  InputActionPhase phase() const { return phase_; }

  // The action's current value as of the last dispatch (zero while disabled). A Button or
  // Value action with several bindings takes its most actuated control.
  template <class T>
  T read_value() const {
    return value_as<T>(enabled_ ? value_ : InputValue{value_.type});
  }

  // The controls this action reads, one per binding (bindings left out by a binding mask or a
  // device list included, marked inactive).
  struct BoundControl {
    int binding;  // index into the map's bindings
    const InputControl* control;
    bool active = true;
  };
  const std::vector<BoundControl>& bound_controls() const { return bound_; }

  Notification started;
  Notification performed;
  Notification canceled;

 private:
  friend class InputSystem;
  friend class InputActionMap;
  friend class InputActionAsset;
  friend class ActionSetParser;

  enum class Press : std::uint8_t { idle, pressed, released };

  InputValue strongest() const;
  void rest();  // back to waiting with the controls' present value, raising nothing
  // The first half of one device event: takes the new value from the controls that changed
  // (or, for a pending initial-state check, from them all), raising nothing. True if the event
  // concerns this action.
  bool take(const std::vector<const InputControl*>& changed);
  bool take_initial();
  // The second half: raises what the value taken calls for.
  void react();
  void react_press(const InputControl* control);
  // Raises one notification in `phase`; false if a handler disabled or destroyed the action.
  bool notify(Notification& which, InputActionPhase phase, const InputControl* control);

  InputActionMap* map_;
  std::string name_, id_;
  InputActionType type_;
  std::string expected_control_type_, interactions_, processors_;
  bool initial_state_check_ = false;
  std::optional<PressInteraction> press_;
  std::vector<BoundControl> bound_;

  bool enabled_ = false;
  bool check_pending_ = false;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  Press press_state_ = Press::idle;
  InputValue value_;
  // Between take and react: the value before the event, and the control that changed.
  struct Taken {
    InputValue before;
    const InputControl* control;
  };
  std::optional<Taken> taken_;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace tr
