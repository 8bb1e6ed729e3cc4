/*
 * Builds the touch controls from a JSON declaration and hands their events to one receiver.
 * create() parses the text into an asset, then looks up the Touch map and its three actions, and
 * gives back a wrapper only when all of them are found. SetCallbacks() relies on that and uses the
 * actions without testing them. Dispose() lets go of the asset and ends the wrapper's use.
 */
#include "flow/NewControls.h"

namespace tr {

// The map and action names must match the strings looked up in create(), and each binding finds
// its action by the same name. Renaming Touchpress only here would make create() fail.
const char* const NewControls::kDeclaration = R"json({
  "name": "New Controls",
  "maps": [
    {
      "name": "Touch",
      "id": "6f0d6c4e-3b1f-4d7a-9a55-2c8f1e0b7d21",
      "actions": [
        {"name": "TouchInput", "type": "PassThrough", "id": "1c9e4a02-7e55-4c3b-8f0a-5d6b2e9f4a13",
         "expectedControlType": "", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Touchpress", "type": "Button", "id": "a3f57d10-90c2-4e8b-b1d4-7e2c6a9f0b35",
         "expectedControlType": "Button", "processors": "", "interactions": "Press(behavior=2)",
         "initialStateCheck": false},
        {"name": "Touchposition", "type": "PassThrough", "id": "e8b2c4d6-1f3a-4b5c-9d7e-0a2b4c6d8e57",
         "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false}
      ],
      "bindings": [
        {"name": "", "id": "0b7e9f31-6a2c-4d8e-a5f4-3c1b9e7d2a60", "path": "<Touchscreen>/primaryTouch",
         "interactions": "", "processors": "", "groups": "", "action": "TouchInput",
         "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "5d2a8c47-b3e9-4f16-8c0d-9e7a1b3f5c82", "path": "<Touchscreen>/primaryTouch/press",
         "interactions": "", "processors": "", "groups": "", "action": "Touchpress",
         "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "c4f6a8b0-2d1e-4a3c-b5d7-e9f0a1b2c3d4", "path": "<Touchscreen>/primaryTouch/position",
         "interactions": "", "processors": "", "groups": "", "action": "Touchposition",
         "isComposite": false, "isPartOfComposite": false}
      ]
    }
  ],
  "controlSchemes": []
})json";

// On failure returns null and puts the reason in error; on success error is left as it was.
std::unique_ptr<NewControls> NewControls::create(InputSystem& system, std::string& error,
                                                 std::string_view declaration) {
  auto parsed = InputActionAsset::from_json(system, declaration, "NewControls");
  if (!parsed.asset) {
    error = parsed.error;
    return nullptr;
  }
  std::unique_ptr<NewControls> c(new NewControls());
  // The wrapper takes the asset before the lookups, so an early return below destroys both
  // together.
  c->asset_ = std::move(parsed.asset);
  c->m_Touch = c->asset_->find_action_map("Touch", true);
  if (!c->m_Touch) {
    error = "NewControls: the declaration has no action map \"Touch\"";
    return nullptr;
  }
  c->m_Touch_TouchInput = c->m_Touch->find_action("TouchInput", true);
  c->m_Touch_Touchpress = c->m_Touch->find_action("Touchpress", true);
  c->m_Touch_Touchposition = c->m_Touch->find_action("Touchposition", true);
  if (!c->m_Touch_TouchInput || !c->m_Touch_Touchpress || !c->m_Touch_Touchposition) {
    error = "NewControls: the map \"Touch\" lacks TouchInput, Touchpress or Touchposition";
    return nullptr;
  }
  return c;
}

NewControls::~NewControls() = default;

// Drops the map and actions before the asset they were found in. SetCallbacks() must not be called
// afterwards, as it dereferences the actions.
void NewControls::Dispose() {
  m_Touch = nullptr;
  m_Touch_TouchInput = m_Touch_Touchpress = m_Touch_Touchposition = nullptr;
  asset_.reset();
}

// Keeps one receiver at a time: a new one replaces the old, and null only detaches it.
void NewControls::TouchActions::SetCallbacks(ITouchActions* instance) const {
  NewControls& w = *m_Wrapper;
  auto each = [&](auto&& fn) {
    fn(*w.m_Touch_TouchInput, &ITouchActions::OnTouchInput);
    fn(*w.m_Touch_Touchpress, &ITouchActions::OnTouchpress);
    fn(*w.m_Touch_Touchposition, &ITouchActions::OnTouchposition);
  };
  // The receiver's address is the key for unsubscribing, so subscriptions made under other keys
  // stay. Passing the same receiver twice leaves nine subscriptions, three phases for each of
  // three actions, not eighteen.
  if (ITouchActions* old = w.m_TouchActionsCallbackInterface) {
    each([&](InputAction& a, auto) {
      a.started.unsubscribe(static_cast<const void*>(old));
      a.performed.unsubscribe(static_cast<const void*>(old));
      a.canceled.unsubscribe(static_cast<const void*>(old));
    });
  }
  w.m_TouchActionsCallbackInterface = instance;
  if (!instance) return;
  each([&](InputAction& a, auto method) {
    // Holds the bare pointer, so the receiver must outlive its subscriptions or be detached first
    // with SetCallbacks(nullptr).
    auto call = [instance, method](const CallbackContext& c) { (instance->*method)(c); };
    a.started.subscribe(call, instance);
    a.performed.subscribe(call, instance);
    a.canceled.subscribe(call, instance);
  });
}

}  // namespace tr
