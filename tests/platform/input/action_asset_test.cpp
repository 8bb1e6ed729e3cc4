// Parsing action-set declarations: the game's touch set, lookups, and faults with their place.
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
using ::testing::HasSubstr;

TEST(ActionAsset, ParsesTheTouchDeclaration) {
  InputSystem system;
  auto parsed = InputActionAsset::from_json(system, test::kTouchDeclaration, "NewControls");
  // The asset is null when parsing fails, so the test stops here with the parser's message before
  // using it.
  ASSERT_TRUE(parsed.asset) << parsed.error;
  const InputActionAsset& asset = *parsed.asset;
  // The label passed to from_json has no space, so this name is not simply a copy of that label.
  EXPECT_EQ(asset.name(), "New Controls");
  EXPECT_TRUE(asset.control_schemes().empty());
  ASSERT_EQ(asset.maps().size(), 1u);
  InputActionMap* touch = asset.find_action_map("Touch", true);
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->id(), "6d0a4b9c-0d2e-4c59-9d0b-1f6f1c1f0a01");

  struct Expect {
    const char* name;
    InputActionType type;
    const char* expected;
    const char* interactions;
    const char* path;
  };
  // The rows stand in declaration order, because the loop uses one index for the row, the action
  // and its binding.
  const Expect table[] = {
      {"TouchInput", InputActionType::PassThrough, "", "", "<Touchscreen>/primaryTouch"},
      {"Touchpress", InputActionType::Button, "Button", "Press(behavior=2)",
       "<Touchscreen>/primaryTouch/press"},
      {"Touchposition", InputActionType::PassThrough, "Vector2", "",
       "<Touchscreen>/primaryTouch/position"},
  };
  ASSERT_EQ(touch->actions().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(table[i].name);
    InputAction* a = touch->find_action(table[i].name, true);
    ASSERT_NE(a, nullptr);
    // Looking up by name must give the very object the map owns, not an equal copy.
    EXPECT_EQ(a, touch->actions()[i].get());
    EXPECT_EQ(a->type(), table[i].type);
    EXPECT_EQ(a->expected_control_type(), table[i].expected);
    EXPECT_EQ(a->interactions(), table[i].interactions);
    EXPECT_FALSE(a->initial_state_check());
    // Parsing leaves actions disabled, although each is already bound to its control on the next
    // lines.
    EXPECT_FALSE(a->enabled());
    ASSERT_EQ(a->bound_controls().size(), 1u);
    EXPECT_EQ(a->bound_controls()[0].control->path, table[i].path);
    EXPECT_EQ(touch->bindings()[i].path, table[i].path);
    EXPECT_EQ(touch->bindings()[i].action, table[i].name);
    EXPECT_TRUE(asset.contains(*a));
  }

  // The same action by "Map/Action", by name alone and by id; names without regard to case.
  InputAction* press = touch->find_action("Touchpress");
  EXPECT_EQ(asset.find_action("Touch/Touchpress"), press);
  EXPECT_EQ(asset.find_action("touchpress"), press);
  EXPECT_EQ(asset.find_action("1c5d9e2a-6a4b-4f7e-9c1d-2b3a4c5d6e22"), press);
  EXPECT_EQ(asset.actions().size(), 3u);
  EXPECT_EQ(asset.bindings().size(), 3u);

  InputAction* found = nullptr;
  InputBinding mask;
  mask.path = "<Touchscreen>/primaryTouch/position";
  // The result is the binding's index within the set: the third row of the table above is 2. The
  // action it belongs to comes back through the second argument.
  EXPECT_EQ(asset.find_binding(mask, &found), 2);
  EXPECT_EQ(found, touch->find_action("Touchposition"));
  mask.path = "<Touchscreen>/primaryTouch/nothing";
  EXPECT_EQ(asset.find_binding(mask, &found), -1);
  // The pointer still held Touchposition from the call before, so a miss has to reset it, not just
  // return -1.
  EXPECT_EQ(found, nullptr);

  // Another set's action is not contained.
  auto other = InputActionAsset::from_json(system, test::kTouchDeclaration);
  ASSERT_TRUE(other.asset);
  // Both sets come from the same text and so have the same names and ids; containment therefore
  // goes by the action object itself.
  EXPECT_FALSE(asset.contains(*other.asset->find_action("Touchpress")));
}

TEST(ActionAsset, MissingMapOrActionIsNullAndLoggedWhenItMustExist) {
  InputSystem system;
  auto parsed = InputActionAsset::from_json(system, test::kTouchDeclaration);
  ASSERT_TRUE(parsed.asset);
  const InputActionAsset& asset = *parsed.asset;
  // Capturing starts after the parse, so the counts below cover the lookups alone.
  test::LogCapture log;
  // Without must_exist a miss is quiet.
  EXPECT_EQ(asset.find_action_map("Tuch"), nullptr);
  EXPECT_EQ(asset.find_action("Touch/Touchpres"), nullptr);
  EXPECT_TRUE(log.errors.empty());

  EXPECT_EQ(asset.find_action_map("Tuch", true), nullptr);
  EXPECT_EQ(asset.maps()[0]->find_action("Touchpres", true), nullptr);
  EXPECT_EQ(asset.find_action("Swipe", true), nullptr);
  EXPECT_EQ(asset.find_action("Touch/Swipe", true), nullptr);
  // Four failing lookups give one message each, in call order, so the indexes below match the four
  // lines above.
  ASSERT_EQ(log.errors.size(), 4u);
  EXPECT_THAT(log.errors[0], HasSubstr("no action map \"Tuch\" (maps: Touch)"));
  EXPECT_THAT(log.errors[1], HasSubstr("map \"Touch\" has no action \"Touchpres\""));
  // The message lists the names that do exist, so a misspelt one can be corrected from the log
  // alone.
  EXPECT_THAT(log.errors[1], HasSubstr("TouchInput, Touchpress, Touchposition"));
  EXPECT_THAT(log.errors[2], HasSubstr("no action \"Swipe\" in any map"));
  EXPECT_THAT(log.errors[3], HasSubstr("map \"Touch\" has no action \"Swipe\""));
}

TEST(ActionAsset, MalformedJsonGivesItsBytePosition) {
  InputSystem system;
  // The stray '}' is the 24th byte: the list of maps is never closed.
  const std::string text = "{\"name\": \"x\", \"maps\": [}";
  auto parsed = InputActionAsset::from_json(system, text, "broken.json");
  EXPECT_FALSE(parsed.asset);
  EXPECT_THAT(parsed.error,
              HasSubstr("broken.json: malformed JSON at byte 24 (line 1, column 24)"));

  // The first line is 13 characters and a newline, 14 bytes. The second comma is the 13th
  // character of the second line, which makes it byte 14 + 13 = 27.
  const std::string two_lines = "{\"name\": \"x\",\n \"maps\": [1,,]}";
  parsed = InputActionAsset::from_json(system, two_lines, "broken.json");
  EXPECT_FALSE(parsed.asset);
  EXPECT_THAT(parsed.error, HasSubstr("at byte 27 (line 2, column 13)"));
}

// A declaration with one map "M" holding `actions` and `bindings`.
std::string one_map(const std::string& actions, const std::string& bindings) {
  // The arguments are pasted in unchecked as array contents: several entries need their own
  // commas, and an empty string gives an empty array. The map's id is fixed as "m", which the
  // duplicate id case relies on by giving an action the same id.
  return R"({"name": "t", "maps": [{"name": "M", "id": "m", "actions": [)" + actions +
         R"(], "bindings": [)" + bindings + "]}]}";
}

TEST(ActionAsset, StructuralFaultsNameTheirPlace) {
  // The js delimiter is needed because the text contains a parenthesis followed by a quote, which
  // would end a plain raw string.
  const std::string press =
      R"js({"name": "P", "type": "Button", "interactions": "Press(behavior=2)"})js";
  const std::string bind_press = R"({"path": "<Touchscreen>/primaryTouch/press", "action": "P"})";
  struct Case {
    std::string text;
    std::string error;
  };
  // Each row has one fault and the part of the message that must appear. The place reads as a path
  // into the declaration: index, then name where there is one, then field, as in maps[0]
  // "M".actions[0] "P".type. A wrong name is reported at its field, a missing one at the object
  // that lacks it.
  const Case cases[] = {
      {R"({"name": "t"})", "the set: missing \"maps\""},
      {R"([1, 2])", "expected an object with \"maps\""},
      {R"({"maps": [{"id": "x", "actions": []}]})", "maps[0]: missing \"name\""},
      {one_map(R"({"name": "P", "type": "Butto"})", ""),
       "maps[0] \"M\".actions[0] \"P\".type: \"Butto\" is not one of"},
      {one_map(R"({"name": "P"})", ""), "maps[0] \"M\".actions[0] \"P\": missing \"type\""},
      {one_map(R"js({"name": "P", "type": "Button", "interactions": "Press(behavior=3)"})js", ""),
       "actions[0] \"P\".interactions: \"Press(behavior=3)\": behavior must be 0"},
      {one_map(R"({"name": "P", "type": "Button", "interactions": "Hold"})", ""),
       "actions[0] \"P\".interactions: \"Hold\": unknown interaction"},
      {one_map(R"({"name": "P", "type": "PassThrough", "interactions": "Press"})", ""),
       "a PassThrough action takes no interaction"},
      {one_map(R"({"name": "P", "type": "Button", "processors": "invert"})", ""),
       "actions[0] \"P\".processors: processors are not supported"},
      {one_map(R"({"name": "P", "type": "Button", "initialStateCheck": "no"})", ""),
       "actions[0] \"P\".initialStateCheck: expected true or false"},
      {one_map(R"({"name": "P", "type": "Button", "interaction": "Press"})", ""),
       "actions[0] \"P\": unknown field \"interaction\""},
      {one_map(press + "," + press, ""), "actions[1] \"P\": a second action of that name"},
      {one_map(press, R"({"path": "<Touchscreen>/primaryTouch/press", "action": "Q"})"),
       "maps[0] \"M\".bindings[0].action: the map has no action \"Q\""},
      {one_map(press, bind_press + R"(, {"path": "<Touchscreen>/primaryTuch", "action": "P"})"),
       "bindings[1].path: no control \"<Touchscreen>/primaryTuch\" (controls: "},
      {one_map(R"({"name": "P", "type": "Button", "expectedControlType": "Button"})",
               R"({"path": "<Touchscreen>/primaryTouch/position", "action": "P"})"),
       "bindings[0].path: \"<Touchscreen>/primaryTouch/position\" is a Vector2 control; action "
       "\"P\" expects Button"},
      {one_map(R"({"name": "P", "type": "Button", "expectedControlType": "Stick"})", ""),
       "actions[0] \"P\".expectedControlType: \"Stick\" is not one of"},
      {one_map(press, R"({"path": "<Touchscreen>/primaryTouch/press", "action": "P",
                          "isComposite": true})"),
       "bindings[0]: composite bindings are not supported"},
      {one_map(press, R"({"path": "<Touchscreen>/primaryTouch/press", "action": "P",
                          "interactions": "Press"})"),
       "bindings[0].interactions: put interactions on the action"},
      {one_map(R"({"name": "P", "type": "Button", "id": "m"})", ""),
       "actions[0] \"P\".id: \"m\" is used twice"},
      {R"({"maps": [], "controlSchemes": [{"bindingGroup": "Touch"}]})",
       "controlSchemes[0]: missing \"name\""},
      // Found by fuzzing: names that no "Map/Action" lookup could reach.
      {one_map(R"({"name": "To/uch", "type": "Button"})", ""),
       "maps[0] \"M\".actions[0].name: \"To/uch\" must not contain '/'"},
      {R"({"maps": [{"name": "A/B", "actions": []}]})", "maps[0].name: \"A/B\" must not contain"},
  };
  // One input system serves all the rows, so a refused declaration must not disturb the ones
  // parsed after it.
  InputSystem system;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = InputActionAsset::from_json(system, c.text, "decl");
    EXPECT_FALSE(parsed.asset);
    // The label passed to from_json opens the message, which tells the reader which declaration is
    // at fault.
    EXPECT_THAT(parsed.error, HasSubstr("decl: "));
    EXPECT_THAT(parsed.error, HasSubstr(c.error));
  }
}

TEST(ActionAsset, PressParametersAndControlSchemes) {
  InputSystem system;
  // The interaction is in lower case with spaces around its parameters, and the path mixes cases;
  // both must be accepted. The set has no name, and the map and action have no ids, so those
  // fields are optional.
  const std::string text =
      R"js({"maps": [{"name": "M", "actions": [
            {"name": "A", "type": "Button", "interactions": "press( behavior = 1 , pressPoint=0.8 )"}],
          "bindings": [{"path": "<touchscreen>/PRIMARYTOUCH/press", "action": "A", "groups": "Touch"}]}],
          "controlSchemes": [{"name": "Touch", "bindingGroup": "Touch",
                              "devices": [{"devicePath": "<Touchscreen>", "isOptional": false,
                                           "isOR": false}]}]})js";
  auto parsed = InputActionAsset::from_json(system, text);
  ASSERT_TRUE(parsed.asset) << parsed.error;
  ASSERT_EQ(parsed.asset->control_schemes().size(), 1u);
  EXPECT_EQ(parsed.asset->control_schemes()[0].binding_group, "Touch");
  EXPECT_THAT(parsed.asset->control_schemes()[0].devices, ElementsAre("<Touchscreen>"));
  // Paths match without regard to case.
  const InputAction* a = parsed.asset->find_action("A");
  // Compared by address: the binding leads to the control object of the very system that was
  // passed to from_json.
  EXPECT_EQ(a->bound_controls()[0].control, &system.touchscreen().press_control());
}

TEST(Interactions, ParsesPressWithItsDefaults) {
  struct Case {
    const char* text;
    bool ok;
    int behavior;
    float press, release;
  };
  // A behavior of -1 marks a text that is valid but gives no interaction. The release point is
  // three quarters of the press point: 0.5 gives 0.375 and 0.8 gives 0.6. The refused rows have a
  // fractional behavior, a press point of zero, an unknown parameter, a missing parenthesis and a
  // second interaction.
  const Case cases[] = {
      {"", true, -1, 0, 0},
      {"Press", true, 0, 0.5f, 0.375f},
      {"Press()", true, 0, 0.5f, 0.375f},
      {"Press(behavior=2)", true, 2, 0.5f, 0.375f},
      {"Press(pressPoint=0.8,behavior=1)", true, 1, 0.8f, 0.6f},
      {"Press(behavior=1.5)", false, 0, 0, 0},
      {"Press(pressPoint=0)", false, 0, 0, 0},
      {"Press(duration=1)", false, 0, 0, 0},
      {"Press(behavior=2", false, 0, 0, 0},
      {"Press;Press", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<PressInteraction> press;
    std::string error;
    ASSERT_EQ(parse_interactions(c.text, press, error), c.ok) << error;
    if (!c.ok) {
      // A refusal must come with a reason; the press values in these rows are fillers and are not
      // compared.
      EXPECT_FALSE(error.empty());
      continue;
    }
    if (c.behavior < 0) {
      // Empty text is accepted, but it must leave the optional unset instead of filling in the
      // defaults of Press.
      EXPECT_FALSE(press);
      continue;
    }
    ASSERT_TRUE(press);
    EXPECT_EQ(press->behavior, c.behavior);
    EXPECT_FLOAT_EQ(press->press_point, c.press);
    EXPECT_FLOAT_EQ(press->release_point, c.release);
  }
}

}  // namespace
}  // namespace tr
