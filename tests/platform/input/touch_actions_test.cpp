// The touch control set's notifications as the touchscreen drives them: press and release,
// enabling and disabling, subscribing and unsubscribing, mouse-like and finger-like feeds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input_action_asset.h"
#include "platform/input/input_system.h"
#include "support/log_capture.h"
#include "touch_declaration.h"

namespace tr {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Only the three phases that a notification is expected to carry have names here. Waiting,
// Disabled or anything else comes out as "?", so a notification raised in the wrong phase shows up
// as a mismatch in the log.
const char* phase_name(InputActionPhase p) {
  switch (p) {
    case InputActionPhase::Started:
      return "started";
    case InputActionPhase::Performed:
      return "performed";
    case InputActionPhase::Canceled:
      return "canceled";
    default:
      return "?";
  }
}

// The tests share one pattern: feed touches to `input`, call `dispatch()`, then compare what the
// recorded handlers wrote to `log`. Feeding alone notifies nobody, so a check made before
// `dispatch()` sees an empty log. The set is built but left disabled, and each test enables it
// once its handlers are in place.
class TouchActions : public ::testing::Test {
 protected:
  TouchActions() {
    // The checks in the constructor are EXPECT because gtest's ASSERT macros return from the
    // function, which a constructor does not allow.
    auto parsed = InputActionAsset::from_json(input, test::kTouchDeclaration, "NewControls");
    EXPECT_TRUE(parsed.asset) << parsed.error;
    asset = std::move(parsed.asset);
    press = asset->find_action("Touch/Touchpress");
    position = asset->find_action("Touch/Touchposition");
    touch = asset->find_action("Touch/TouchInput");
  }

  // Records "Action:phase" for the three notifications of `a`.
  void record(InputAction* a) {
    // One handler serves all three notifications and takes the phase from the context, not from
    // the list it was subscribed to. The log therefore also checks that the context agrees with
    // the notification being raised. The fixture is passed as the owner of the subscriptions.
    for (auto* n : {&a->started, &a->performed, &a->canceled})
      n->subscribe(
          [this](const CallbackContext& c) {
            log.push_back(c.action().name() + ":" + phase_name(c.phase()));
          },
          this);
  }
  // Empties the log as it returns it, so each check sees only what was told since the previous
  // `take()`.
  std::vector<std::string> take() { return std::exchange(log, {}); }

  // Declared before `asset` so that it is destroyed after it: members go in reverse order, and the
  // set refers to this system.
  InputSystem input;
  std::unique_ptr<InputActionAsset> asset;
  // These three point into `asset` and do not own anything. They dangle once the set is reset or
  // replaced.
  InputAction* press = nullptr;
  InputAction* position = nullptr;
  InputAction* touch = nullptr;
  std::vector<std::string> log;
};

// With behavior 2 the press performs on both edges: a touch down gives started then performed, and
// the lift gives performed then canceled. The second pass shows that the lift leaves nothing
// behind that would swallow or double the next press.
TEST_F(TouchActions, PressBehaviourTwoStartsOnDownAndCancelsOnLiftOncePerTouch) {
  record(press);
  asset->enable();
  for (int touch_index = 0; touch_index < 2; ++touch_index) {
    SCOPED_TRACE(touch_index);
    input.touch_down({100, 200});
    EXPECT_THAT(log, IsEmpty()) << "nothing before dispatch";
    input.dispatch();
    EXPECT_THAT(take(), ElementsAre("Touchpress:started", "Touchpress:performed"));
    EXPECT_EQ(press->phase(), InputActionPhase::Performed);
    // Moving the finger, or a second down while it is down, is no new press.
    input.touch_move({120, 260});
    input.touch_down({130, 270});
    input.dispatch();
    EXPECT_THAT(take(), IsEmpty());
    input.touch_up();
    input.dispatch();
    EXPECT_THAT(take(), ElementsAre("Touchpress:performed", "Touchpress:canceled"));
    // Waiting is the resting phase of an enabled action between touches, as distinct from
    // Disabled.
    EXPECT_EQ(press->phase(), InputActionPhase::Waiting);
    // A second lift has no touch to end.
    input.touch_up();
    input.dispatch();
    EXPECT_THAT(take(), IsEmpty());
  }
}

// Touches are queued and replayed one by one. Comparing only the state before and after the
// dispatch would find the finger up both times and miss both taps.
TEST_F(TouchActions, ADownAndUpBetweenTwoStepsStillStartAndCancel) {
  record(press);
  asset->enable();
  input.touch_down({10, 10});
  input.touch_up();
  input.touch_down({20, 20});
  input.touch_up();
  input.dispatch();
  const char* one_touch[] = {"Touchpress:started", "Touchpress:performed", "Touchpress:performed",
                             "Touchpress:canceled"};
  // Four entries for each tap, in order and not merged: eight in all for the two taps.
  std::vector<std::string> twice(std::begin(one_touch), std::end(one_touch));
  twice.insert(twice.end(), std::begin(one_touch), std::end(one_touch));
  EXPECT_THAT(take(), ElementsAreArray(twice));
}

// One touch going down changes its press and its position together. Whatever order the
// actions were declared and enabled in, a handler of that event reads the event's values from
// every action, never the previous touch's.
TEST(InputEventValues, EveryActionHoldsTheEventsValuesBeforeAnyNotification) {
  // One map, or the press and the position each in a map of their own.
  const std::string one_map = R"js({"maps": [{"name": "Touch", "actions": [
      {"name": "Touchpress", "type": "Button", "interactions": "Press(behavior=2)"},
      {"name": "Touchposition", "type": "PassThrough", "expectedControlType": "Vector2"},
      {"name": "TouchInput", "type": "PassThrough"}],
    "bindings": [
      {"path": "<Touchscreen>/primaryTouch/press", "action": "Touchpress"},
      {"path": "<Touchscreen>/primaryTouch/position", "action": "Touchposition"},
      {"path": "<Touchscreen>/primaryTouch", "action": "TouchInput"}]}]})js";
  // With the position in a map of its own, the values must be settled across the whole system
  // before anyone is told; settling them map by map would not be enough.
  const std::string two_maps = R"js({"maps": [
    {"name": "Press", "actions": [{"name": "Touchpress", "type": "Button",
        "interactions": "Press(behavior=2)"}, {"name": "TouchInput", "type": "PassThrough"}],
     "bindings": [{"path": "<Touchscreen>/primaryTouch/press", "action": "Touchpress"},
                  {"path": "<Touchscreen>/primaryTouch", "action": "TouchInput"}]},
    {"name": "Position", "actions": [{"name": "Touchposition", "type": "PassThrough",
        "expectedControlType": "Vector2"}],
     "bindings": [{"path": "<Touchscreen>/primaryTouch/position", "action": "Touchposition"}]}]})js";
  struct Case {
    const char* name;
    const std::string* declaration;
    // Enabling actions singly lets the order differ from the declaration, which a call to enable
    // the whole set could not do.
    std::vector<const char*> enable_order;  // actions, enabled one by one in this order
  };
  const Case cases[] = {
      {"press then position", &one_map, {"Touchpress", "Touchposition", "TouchInput"}},
      {"position then press", &one_map, {"Touchposition", "TouchInput", "Touchpress"}},
      {"touch first, press last", &one_map, {"TouchInput", "Touchposition", "Touchpress"}},
      {"press's map first", &two_maps, {"Touchpress", "TouchInput", "Touchposition"}},
      {"position's map first", &two_maps, {"Touchposition", "Touchpress", "TouchInput"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh system for each case, because the sequence below ends with the finger still down and
    // that must not leak into the next case.
    InputSystem input;
    auto parsed = InputActionAsset::from_json(input, *c.declaration);
    ASSERT_TRUE(parsed.asset) << parsed.error;
    InputAction* press = parsed.asset->find_action("Touchpress");
    InputAction* position = parsed.asset->find_action("Touchposition");
    InputAction* touch = parsed.asset->find_action("TouchInput");
    // What each handler reads of the other actions when it is told.
    std::vector<Vec2> position_at_start, touch_at_start, position_at_cancel;
    std::vector<float> press_at_move, touch_press_at_move;
    press->started.subscribe([&](const CallbackContext&) {
      position_at_start.push_back(position->read_value<Vec2>());
      touch_at_start.push_back(touch->read_value<Vec2>());
    });
    press->canceled.subscribe([&](const CallbackContext&) {
      position_at_cancel.push_back(position->read_value<Vec2>());
    });
    // The position performs when its value changes: at the first down, at the move and at the
    // second down. The lift leaves it at (150, 250), so three readings are expected and none with
    // the finger up.
    position->performed.subscribe([&](const CallbackContext&) {
      press_at_move.push_back(press->read_value<float>());
      touch_press_at_move.push_back(touch->read_value<float>());
    });
    for (const char* name : c.enable_order)
      parsed.asset->find_action(name)->enable();

    // All three events are queued before one dispatch. The start handler must still read (100,
    // 200), although by then the queue already holds the move to (150, 250) and the lift.
    input.touch_down({100, 200});
    input.touch_move({150, 250});
    input.touch_up();
    input.dispatch();
    // A handler that saw a stale position would read (150, 250) here and not (600, 900).
    input.touch_down({600, 900});  // away from where the first touch was lifted
    input.dispatch();

    EXPECT_THAT(position_at_start, ElementsAre(Vec2(100, 200), Vec2(600, 900)));
    EXPECT_THAT(touch_at_start, ElementsAre(Vec2(100, 200), Vec2(600, 900)));
    EXPECT_THAT(position_at_cancel, ElementsAre(Vec2(150, 250)));
    // Every move of the position is told with the finger down.
    EXPECT_THAT(press_at_move, ElementsAre(1.0f, 1.0f, 1.0f));
    EXPECT_THAT(touch_press_at_move, ElementsAre(1.0f, 1.0f, 1.0f));
  }
}

// Started always comes at the press and canceled at the lift; the behavior decides where performed
// falls: 0 at the press, 1 at the lift, 2 at both. With no interaction given, Button and Value act
// on this control like behavior 0.
TEST_F(TouchActions, PressBehavioursAPlainButtonAndAValue) {
  struct Case {
    const char* type;
    const char* interactions;
    std::vector<std::string> at_press, at_release;
  };
  const Case cases[] = {
      {"Button", "Press(behavior=0)", {"B:started", "B:performed"}, {"B:canceled"}},
      {"Button", "Press(behavior=1)", {"B:started"}, {"B:performed", "B:canceled"}},
      {"Button", "Press(behavior=2)", {"B:started", "B:performed"}, {"B:performed", "B:canceled"}},
      {"Button", "", {"B:started", "B:performed"}, {"B:canceled"}},
      {"Value", "", {"B:started", "B:performed"}, {"B:canceled"}},
      {"Value", "Press(behavior=1)", {"B:started"}, {"B:performed", "B:canceled"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.interactions);
    const std::string text = std::string(R"({"maps": [{"name": "M", "actions": [{"name": "B",
                       "type": ")") +
                             c.type + R"(", "interactions": ")" + c.interactions +
                             R"("}], "bindings": [{"path": "<Touchscreen>/primaryTouch/press",
                       "action": "B"}]}]})";
    // The set lives for one pass of the loop while `input` is shared by all of them, so each pass
    // lifts the finger before it ends. The fixture's own set stays disabled and adds nothing to
    // the log.
    auto parsed = InputActionAsset::from_json(input, text);
    ASSERT_TRUE(parsed.asset) << parsed.error;
    record(parsed.asset->find_action("B"));
    parsed.asset->enable();
    input.touch_down({1, 1});
    input.dispatch();
    EXPECT_THAT(take(), ElementsAreArray(c.at_press));
    input.touch_up();
    input.dispatch();
    EXPECT_THAT(take(), ElementsAreArray(c.at_release));
  }
}

// A Value action on a vector performs on each change while it is away from zero.
TEST_F(TouchActions, AValueActionFollowsItsControlUntilZero) {
  const std::string text = R"({"maps": [{"name": "M", "actions": [{"name": "V", "type": "Value",
      "expectedControlType": "Vector2"}], "bindings": [{"path":
      "<Touchscreen>/primaryTouch/position", "action": "V"}]}]})";
  auto parsed = InputActionAsset::from_json(input, text);
  ASSERT_TRUE(parsed.asset) << parsed.error;
  record(parsed.asset->find_action("V"));
  parsed.asset->enable();
  // (4, 3) is the first value away from zero, so it starts and performs; (6, 8) performs again;
  // (0, 0) cancels. The finger is never lifted, so the cancel comes from the value alone.
  input.touch_down({4, 3});
  input.touch_move({6, 8});
  input.touch_move({0, 0});
  input.dispatch();
  EXPECT_THAT(take(), ElementsAre("V:started", "V:performed", "V:performed", "V:canceled"));
}

TEST_F(TouchActions, DisablingStopsNotificationsWithoutACancel) {
  record(press);
  // Enabled through the map here and through the set further down; both routes must switch the
  // press on.
  asset->maps()[0]->enable();
  EXPECT_TRUE(asset->maps()[0]->enabled());
  input.touch_down({5, 5});
  input.dispatch();
  EXPECT_THAT(take(), ElementsAre("Touchpress:started", "Touchpress:performed"));

  // Disabled mid-press: silent, and the lift raises nothing.
  asset->maps()[0]->disable();
  EXPECT_FALSE(asset->maps()[0]->enabled());
  EXPECT_FALSE(asset->enabled());
  EXPECT_EQ(press->phase(), InputActionPhase::Disabled);
  // The touch goes on changing while nobody listens. After this pair the finger is down again,
  // which is the held touch that the next part needs.
  input.touch_up();
  input.touch_down({5, 5});
  input.dispatch();
  EXPECT_THAT(take(), IsEmpty());

  // Enabled again while held: the held touch is not a new press; its lift ends nothing seen.
  asset->enable();
  EXPECT_TRUE(asset->enabled());
  input.touch_up();
  input.dispatch();
  EXPECT_THAT(take(), IsEmpty());
  // The lift of the unseen touch has cleared the way: this down counts as a new press again.
  input.touch_down({5, 5});
  input.dispatch();
  EXPECT_THAT(take(), ElementsAre("Touchpress:started", "Touchpress:performed"));

  // A single action can be switched off on its own.
  press->disable();
  EXPECT_TRUE(asset->maps()[0]->enabled()) << "the other actions are still on";
  input.touch_up();
  input.dispatch();
  EXPECT_THAT(take(), IsEmpty());
}

TEST_F(TouchActions, AHandlerThatDisablesTheSetStopsTheRest) {
  record(press);
  // Subscribed after `record`, so "started" is already in the log when the set goes off. The
  // performed that normally follows in the same event must then not be raised.
  press->started.subscribe([this](const CallbackContext&) { asset->disable(); });
  // This one comes after the disabling handler in the same notification, so it is not called.
  bool late_called = false;
  press->started.subscribe([&](const CallbackContext&) { late_called = true; });
  asset->enable();
  input.touch_down({5, 5});
  input.dispatch();
  EXPECT_THAT(take(), ElementsAre("Touchpress:started"));
  EXPECT_FALSE(late_called);
}

// Covers three ways to remove a handler: by its token, by its owner, and from inside the handler
// itself while the notification is being raised.
TEST_F(TouchActions, UnsubscribedHandlersAreNotCalled) {
  int by_token = 0, by_owner = 0, self_removing = 0;
  const auto token = press->started.subscribe([&](const CallbackContext&) { ++by_token; });
  // Only the address of this variable matters: it is the key under which the two handlers are
  // grouped. Its value is never read.
  int owner_key = 0;
  press->started.subscribe([&](const CallbackContext&) { ++by_owner; }, &owner_key);
  press->canceled.subscribe([&](const CallbackContext&) { ++by_owner; }, &owner_key);
  // Declared before the subscription because the handler captures it by reference. The token is
  // filled in before any touch is dispatched, so the handler finds the right one when it runs.
  InputAction::Notification::Token self{};
  self = press->started.subscribe([&](const CallbackContext&) {
    ++self_removing;
    press->started.unsubscribe(self);
  });
  asset->enable();
  auto tap = [&] {
    input.touch_down({1, 1});
    input.touch_up();
    input.dispatch();
  };
  tap();
  EXPECT_EQ(by_token, 1);
  // One call from started and one from canceled, both counted under the same owner.
  EXPECT_EQ(by_owner, 2);
  EXPECT_EQ(self_removing, 1);

  EXPECT_TRUE(press->started.unsubscribe(token));
  EXPECT_FALSE(press->started.unsubscribe(token)) << "already gone";
  // Removal by owner returns how many handlers went, and it acts on one notification only, so
  // canceled needs its own call.
  EXPECT_EQ(press->started.unsubscribe(&owner_key), 1);
  EXPECT_EQ(press->canceled.unsubscribe(&owner_key), 1);
  EXPECT_EQ(press->started.unsubscribe(nullptr), 0) << "anonymous handlers stay";
  tap();
  // The counts are the same as after the first tap, so none of the removed handlers ran again.
  EXPECT_EQ(by_token, 1);
  EXPECT_EQ(by_owner, 2);
  EXPECT_EQ(self_removing, 1);
  EXPECT_TRUE(press->started.empty());
}

TEST_F(TouchActions, ASetDestroyedByItsOwnHandlerIsLeftAlone) {
  press->started.subscribe([this](const CallbackContext&) { asset.reset(); });
  asset->enable();
  input.touch_down({1, 1});
  // This move and the lift are still queued when the handler destroys the set at the down. The
  // dispatch has to carry on through them without reaching into the destroyed actions. `press` and
  // the other pointers are dangling from then on, so the rest of the test does not use them.
  input.touch_move({2, 2});
  input.touch_up();
  input.dispatch();
  EXPECT_EQ(asset, nullptr);
  input.touch_down({1, 1});
  input.dispatch();  // nothing left to notify, nothing touched
}

TEST_F(TouchActions, PositionReadsAsAVector2) {
  std::vector<Vec2> seen;
  position->performed.subscribe(
      [&](const CallbackContext& c) { seen.push_back(c.read_value<Vec2>()); });
  asset->enable();
  EXPECT_EQ(position->read_value<Vec2>(), Vec2(0));
  input.touch_down({100, 200});
  // 250.5 has an exact float representation, so the equality checks on the vector need no
  // tolerance.
  input.touch_move({150, 250.5f});
  input.touch_move({150, 250.5f});  // no change: no notification
  input.dispatch();
  EXPECT_EQ(position->read_value<Vec2>(), Vec2(150, 250.5f));
  EXPECT_FLOAT_EQ(press->read_value<float>(), 1.0f);
  // A vector read as a float gives its length, here about 291.98.
  EXPECT_FLOAT_EQ(position->read_value<float>(), glm::length(Vec2(150, 250.5f)));
  input.touch_up();
  input.dispatch();
  // The position stays where the finger left; the press reads 0.
  EXPECT_EQ(position->read_value<Vec2>(), Vec2(150, 250.5f));
  EXPECT_FLOAT_EQ(press->read_value<float>(), 0.0f);
  // Four events followed the enabling, but only two changed the position: the repeated move and
  // the lift add nothing.
  EXPECT_THAT(seen, ElementsAre(Vec2(100, 200), Vec2(150, 250.5f)));
  asset->disable();
  EXPECT_EQ(position->read_value<Vec2>(), Vec2(0)) << "a disabled action reads zero";
}

// The back-end feeds a mouse and a finger through the same calls, in their own patterns: a
// mouse moves with no button down, a finger only exists while down.
TEST_F(TouchActions, MouseAndFingerSequencesBothDriveThePrimaryTouch) {
  struct Step {
    enum { down, move, up } kind;
    // Used for down and move only; `touch_up` takes no position, so the value given with an up
    // step is ignored.
    Vec2 at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"mouse",
       {{Step::move, {5, 5}},
        {Step::move, {40, 60}},
        {Step::down, {40, 60}},
        {Step::move, {80, 90}},
        {Step::up, {80, 90}},
        {Step::move, {300, 300}}}},
      {"finger", {{Step::down, {40, 60}}, {Step::move, {80, 90}}, {Step::up, {}}}},
  };
  record(press);
  record(touch);
  asset->enable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<bool> pressed;
    std::vector<Vec2> positions;
    for (const Step& s : c.steps) {
      if (s.kind == Step::down) input.touch_down(s.at);
      if (s.kind == Step::move) input.touch_move(s.at);
      if (s.kind == Step::up) input.touch_up();
      // Dispatching after every step lets `pressed()` be sampled step by step. The mouse gives no,
      // no, yes, yes, no, no and the finger yes, yes, no, hence two in both cases.
      input.dispatch();
      pressed.push_back(input.touchscreen().pressed());
    }
    // One expected list serves both cases, so the hovering moves of the mouse must add nothing.
    // The down gives the first three entries, the move one TouchInput, and the lift the last
    // three. TouchInput is a PassThrough here: it only performs, with no started or canceled.
    EXPECT_THAT(take(),
                ElementsAre("TouchInput:performed", "Touchpress:started", "Touchpress:performed",
                            "TouchInput:performed", "TouchInput:performed", "Touchpress:performed",
                            "Touchpress:canceled"));
    // Hovering before and after does not move the touch: it stays where it was lifted.
    EXPECT_EQ(input.touchscreen().position(), Vec2(80, 90));
    EXPECT_FALSE(input.touchscreen().pressed());
    EXPECT_EQ(std::count(pressed.begin(), pressed.end(), true), 2);
  }
}

// The UI and a recorder hear each touch that changed the touchscreen, before the actions do;
// a lift is told where the finger last was.
TEST_F(TouchActions, TouchEventsReachRawListenersInOrder) {
  std::vector<TouchEvent> heard;
  record(press);
  // Writes to the same log as the press, so the order between raw listeners and actions can be
  // checked.
  input.touch_events.subscribe([&](const TouchEvent& e) {
    heard.push_back(e);
    log.push_back("touch");
  });
  asset->enable();
  input.touch_move({1, 1});  // nothing down: not an event of the touch
  input.touch_down({1, 1});
  input.touch_move({1, 1});  // no change
  input.touch_move({5, 7});
  // The lift is given (90, 90) on purpose. Listeners must be told (5, 7), the last place the
  // finger was while down.
  input.touch({TouchEvent::up, {90, 90}});
  input.dispatch();
  EXPECT_THAT(
      heard, ElementsAre(TouchEvent{TouchEvent::down, {1, 1}}, TouchEvent{TouchEvent::move, {5, 7}},
                         TouchEvent{TouchEvent::up, {5, 7}}));
  // Each "touch" comes ahead of the notifications of its own event, not all of them ahead of the
  // actions. The middle one is the move, which the press does not react to.
  EXPECT_THAT(take(), ElementsAre("touch", "Touchpress:started", "Touchpress:performed", "touch",
                                  "touch", "Touchpress:performed", "Touchpress:canceled"));
}

// Two buttons on the same control differ only in `initialStateCheck`. The touch is dispatched
// before either is enabled, so no event is left that could start them.
TEST_F(TouchActions, InitialStateCheckSeesATouchAlreadyDown) {
  const std::string text = R"({"maps": [{"name": "M", "actions": [
      {"name": "Checked", "type": "Button", "initialStateCheck": true},
      {"name": "Unchecked", "type": "Button"}],
    "bindings": [{"path": "<Touchscreen>/primaryTouch/press", "action": "Checked"},
                 {"path": "<Touchscreen>/primaryTouch/press", "action": "Unchecked"}]}]})";
  auto parsed = InputActionAsset::from_json(input, text);
  ASSERT_TRUE(parsed.asset) << parsed.error;
  record(parsed.asset->find_action("Checked"));
  record(parsed.asset->find_action("Unchecked"));
  input.touch_down({3, 3});
  input.dispatch();
  parsed.asset->enable();
  // Nothing is queued at this point; whatever is in the log afterwards comes from the check of the
  // current state.
  input.dispatch();
  EXPECT_THAT(take(), ElementsAre("Checked:started", "Checked:performed"));
  input.touch_up();
  input.dispatch();
  // Unchecked never started for this touch, so it has nothing to cancel.
  EXPECT_THAT(take(), ElementsAre("Checked:canceled"));
}

// The set stays enabled throughout, so a changed mask or device list must take effect on the next
// touch without enabling again.
TEST_F(TouchActions, BindingMaskAndDeviceListChooseTheBindings) {
  const std::string text = R"({"maps": [{"name": "M", "actions": [{"name": "B", "type": "Button"}],
    "bindings": [{"path": "<Touchscreen>/primaryTouch/press", "action": "B",
                  "groups": "Touch;Phone"}]}]})";
  auto parsed = InputActionAsset::from_json(input, text);
  ASSERT_TRUE(parsed.asset) << parsed.error;
  InputActionAsset& set = *parsed.asset;
  record(set.find_action("B"));
  set.enable();
  auto tap = [&] {
    input.touch_down({1, 1});
    input.touch_up();
    input.dispatch();
    // A plain button that hears a tap writes three entries: started, performed and canceled. So 3
    // means the binding is in use and 0 that it is left out.
    return take().size();
  };
  InputBinding mask;
  mask.groups = "Gamepad";
  set.set_binding_mask(mask);
  EXPECT_EQ(tap(), 0u);
  // Matches the binding's "Touch;Phone": one group out of the list is enough, and case does not
  // count.
  mask.groups = "phone";
  set.set_binding_mask(mask);
  EXPECT_EQ(tap(), 3u);
  // The mask is lifted first, so the checks below depend on the device list alone.
  set.set_binding_mask(std::nullopt);
  set.set_devices(std::vector<std::string>{"Keyboard"});
  EXPECT_EQ(tap(), 0u);
  set.set_devices(std::vector<std::string>{"Touchscreen"});
  EXPECT_EQ(tap(), 3u);
}

TEST(InputSystemLife, ASetOutlivingItsSystemIsInert) {
  // Held by pointer so that the system can be destroyed before the set, the reverse of the order
  // in the fixture.
  auto input = std::make_unique<InputSystem>();
  auto parsed = InputActionAsset::from_json(*input, test::kTouchDeclaration);
  ASSERT_TRUE(parsed.asset);
  parsed.asset->enable();
  input.reset();
  EXPECT_EQ(parsed.asset->system(), nullptr);
  EXPECT_FALSE(parsed.asset->enabled());
  // Captures from here on, so only the errors of the second `enable()` are counted.
  test::LogCapture log;
  parsed.asset->enable();
  EXPECT_FALSE(parsed.asset->enabled());
  // Enabling a set without a system reports the error for each action and not once for the set;
  // the second report names Touchpress.
  ASSERT_EQ(log.errors.size(), 3u);
  EXPECT_THAT(log.errors[1], ::testing::HasSubstr("\"Touchpress\": its input system is gone"));
}

}  // namespace
}  // namespace tr
