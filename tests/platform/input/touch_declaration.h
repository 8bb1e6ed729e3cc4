// The game's touch control set as its declaration is written: one map "Touch" with the
// actions TouchInput, Touchpress (Press, behaviour 2) and Touchposition. Shared by the input
// tests.
#pragma once

namespace tr::test {

// Holds an input declaration as JSON text inside a C++ raw string, ready for a test to parse. Each
// of the three actions has one binding, and a binding points at its action by name, so renaming an
// action means changing both places. The custom js delimiter matters: Press(behavior=2) is
// followed by a quote, and that pair of characters would end a raw string with no delimiter. Each
// binding takes its own control path under primaryTouch, and none is part of a composite. Being
// inline, the constant is one object however many sources include it.
inline constexpr const char* kTouchDeclaration = R"js({
  "name": "New Controls",
  "maps": [
    {
      "name": "Touch",
      "id": "6d0a4b9c-0d2e-4c59-9d0b-1f6f1c1f0a01",
      "actions": [
        {"name": "TouchInput", "type": "PassThrough", "id": "b0f0c5f1-3b3e-4a53-8f6d-7c6c1e0d2a11",
         "expectedControlType": "", "processors": "", "interactions": "",
         "initialStateCheck": false},
        {"name": "Touchpress", "type": "Button", "id": "1c5d9e2a-6a4b-4f7e-9c1d-2b3a4c5d6e22",
         "expectedControlType": "Button", "processors": "", "interactions": "Press(behavior=2)",
         "initialStateCheck": false},
        {"name": "Touchposition", "type": "PassThrough",
         "id": "9e8d7c6b-5a49-4837-a625-1403f2e1d033", "expectedControlType": "Vector2",
         "processors": "", "interactions": "", "initialStateCheck": false}
      ],
      "bindings": [
        {"name": "", "id": "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c44",
         "path": "<Touchscreen>/primaryTouch", "interactions": "", "processors": "",
         "groups": "", "action": "TouchInput", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "b2c3d4e5-f6a7-4b8c-9d0e-1f2a3b4c5d55",
         "path": "<Touchscreen>/primaryTouch/press", "interactions": "", "processors": "",
         "groups": "", "action": "Touchpress", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "c3d4e5f6-a7b8-4c9d-0e1f-2a3b4c5d6e66",
         "path": "<Touchscreen>/primaryTouch/position", "interactions": "", "processors": "",
         "groups": "", "action": "Touchposition", "isComposite": false,
         "isPartOfComposite": false}
      ]
    }
  ],
  "controlSchemes": []
})js";

}  // namespace tr::test
