// Every content reader refuses a number a float cannot hold (1e39, valid JSON) or a double
// cannot hold (1e999, refused by the JSON parser itself) with a message: no exception escapes,
// and no infinite value reaches a transform, the physics world or a shader.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/anim/clip.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_settings.h"
#include "platform/render/material.h"
#include "platform/scene/fields.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// A component with one scalar, one vector and one colour, so a template can aim an oversized
// number at each kind of float field through visit_fields.
class Numbers : public Component {
 public:
  float scalar = 1;
  Vec3 vector{0};
  ColorRGBA color{1, 1, 1, 1};
  void visit_fields(FieldVisitor& v) override {
    v.field("scalar", scalar);
    v.field("vector", vector);
    v.field("color", color);
  }
};

// The reader's message, empty if it accepted the text.
std::string template_errors(const std::string& text) {
  // Each call builds a fresh engine, so one case's template "t" cannot meet the next one's.
  // Numbers is registered first because the templates name it as a component type.
  test::TestEngine t;
  t.engine.registry().add<Numbers>("Numbers");
  auto errors = t.engine.templates().add_text("t", text);
  // Validation runs only when adding the text reported nothing, so the message comes from the
  // earlier stage that found a fault.
  if (errors.empty()) errors = t.engine.templates().validate(t.engine);
  return errors.empty() ? std::string() : errors.front().to_string();
}

TEST(ContentNumbers, NumbersBeyondAFloatAreRefusedByEveryReader) {
  using Reader = std::function<std::string(const std::string&)>;
  // The readers are named locals because the table below keeps their addresses; they must outlive
  // the loop that calls them.
  const Reader templates = template_errors;
  const Reader physics = [](const std::string& text) {
    PhysicsSettings settings;
    const auto errors = settings.load_text(text, "physics.json");
    // Checked for refused texts too: a failed load must still leave finite gravity in the
    // settings.
    EXPECT_TRUE(is_finite(settings.gravity));
    return errors.empty() ? std::string() : errors.front().to_string();
  };
  const Reader materials = [](const std::string& text) {
    MaterialLibrary library;
    return library.load_text(text, "materials.json");
  };
  const Reader clips = [](const std::string& text) {
    std::string error;
    // The prefix keeps a refusal's message non-empty, since an empty string means that the text
    // was accepted.
    return parse_clip(text, "clip", error) ? std::string() : "clip: " + error;
  };
  const Reader actions = [](const std::string& text) {
    InputSystem system;
    return InputActionAsset::from_json(system, text, "actions.json").error;
  };
  // The two sizes fail at different stages. 1e39 is beyond the largest float (about 3.4e38) but
  // fits a double, so the reader must refuse it and name the field. 1e999 is beyond a double too
  // (about 1.8e308), so the parser stops before any field is known.
  const struct {
    const char* what;
    const Reader* reader;
    const char* text;
    const char* names;  // the message names this
  } cases[] = {
      {"object position", &templates, R"({"name": "a", "position": [1e39, 0, 0]})", "position"},
      {"object scale", &templates, R"({"name": "a", "scale": 1e39})", "scale"},
      {"float field", &templates,
       R"({"name": "a", "components": [{"type": "Numbers", "scalar": -1e39}]})", "scalar"},
      {"vector field", &templates,
       R"({"name": "a", "components": [{"type": "Numbers", "vector": [0, 1e300, 0]}]})", "vector"},
      {"colour field", &templates,
       R"({"name": "a", "components": [{"type": "Numbers", "color": [1, 1, 1, 1e39]}]})", "color"},
      {"double overflow", &templates, R"({"name": "a", "position": [1e999, 0, 0]})", "t"},
      {"gravity", &physics, R"({"gravity": [0, -1e39, 0]})", "gravity"},
      {"gravity overflow", &physics, R"({"gravity": [0, -1e999, 0]})", "physics.json"},
      {"material float", &materials, R"({"m": {"_Glossiness": 1e39}})", "_Glossiness"},
      {"material colour", &materials, R"({"m": {"_Color": [1e39, 0, 0]}})", "_Color"},
      {"material overflow", &materials, R"({"m": {"_Color": [1e999, 0, 0]}})", "materials.json"},
      {"clip key", &clips, R"({"bones": {"arm": {"position": [[0, 1e39, 0, 0]]}}})", "position"},
      {"clip overflow", &clips, R"({"length": 1e999})", "clip"},
      {"action overflow", &actions, R"({"maps": [], "x": 6e666})", "actions.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string message;
    // The call sits inside the macro so that a parser exception escaping the reader fails here,
    // with the case's name from SCOPED_TRACE.
    ASSERT_NO_THROW(message = (*c.reader)(c.text));
    EXPECT_NE(message, "") << "accepted " << c.text;
    EXPECT_NE(message.find(c.names), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace tr
