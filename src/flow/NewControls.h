// NewControls: the game's touch control set. It declares the only input, the primary touch, as
// three actions of the map "Touch" (carried as one JSON declaration, parsed by the input-action
// system), and wraps them in a small typed accessor. The game manager makes one at creation.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_action.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_action_map.h"

namespace tr {

class InputSystem;

class NewControls {
 public:
  // The declaration: "New Controls" with the map "Touch".
  static const char* const kDeclaration;

  // Parses `declaration` and looks up the map and its three actions, each lookup fail-hard:
  // returns nullptr and puts the reason in `error` when any is missing.
  static std::unique_ptr<NewControls> create(InputSystem& system, std::string& error,
                                             std::string_view declaration = kDeclaration);
  ~NewControls();

  class ITouchActions {
   public:
    virtual ~ITouchActions() = default;
    virtual void OnTouchInput(const CallbackContext& context) = 0;
    virtual void OnTouchpress(const CallbackContext& context) = 0;
    virtual void OnTouchposition(const CallbackContext& context) = 0;
  };

  struct TouchActions {
    explicit TouchActions(NewControls& wrapper) : m_Wrapper(&wrapper) {}
    InputAction& TouchInput() const { return *m_Wrapper->m_Touch_TouchInput; }
    InputAction& Touchpress() const { return *m_Wrapper->m_Touch_Touchpress; }
    InputAction& Touchposition() const { return *m_Wrapper->m_Touch_Touchposition; }
    InputActionMap& Get() const { return *m_Wrapper->m_Touch; }
    operator InputActionMap&() const { return Get(); }
    void Enable() const { Get().enable(); }
    void Disable() const { Get().disable(); }
    bool enabled() const { return Get().enabled(); }
    void SetCallbacks(ITouchActions* instance) const;

    NewControls* m_Wrapper;
  };

  InputActionAsset& asset() const { return *asset_; }
  // Removes the action set; the controls are unusable afterwards.
  void Dispose();

  const std::optional<InputBinding>& bindingMask() const { return asset_->binding_mask(); }
  void set_bindingMask(std::optional<InputBinding> mask) {
    asset_->set_binding_mask(std::move(mask));
  }
  const std::optional<std::vector<std::string>>& devices() const { return asset_->devices(); }
  void set_devices(std::optional<std::vector<std::string>> d) { asset_->set_devices(std::move(d)); }
  const std::vector<InputControlScheme>& controlSchemes() const {
    return asset_->control_schemes();
  }
  bool Contains(const InputAction& action) const { return asset_->contains(action); }
  // Enumerates every action of the set.
  std::vector<InputAction*> GetEnumerator() const { return asset_->actions(); }
  void Enable() { asset_->enable(); }
  void Disable() { asset_->disable(); }
  std::vector<InputBinding> bindings() const { return asset_->bindings(); }
  InputAction* FindAction(std::string_view name_or_id, bool throw_if_not_found = false) const {
    return asset_->find_action(name_or_id, throw_if_not_found);
  }
  int FindBinding(const InputBinding& mask, InputAction** action) const {
    return asset_->find_binding(mask, action);
  }

  TouchActions Touch() { return TouchActions(*this); }

 private:
  NewControls() = default;

  std::unique_ptr<InputActionAsset> asset_;
  InputActionMap* m_Touch = nullptr;
  ITouchActions* m_TouchActionsCallbackInterface = nullptr;
  InputAction* m_Touch_TouchInput = nullptr;
  InputAction* m_Touch_Touchpress = nullptr;
  InputAction* m_Touch_Touchposition = nullptr;
};

}  // namespace tr
