// Templates: building, references within a file, instances with overrides, and errors that
// name the file, the object path and the field.
#include <gtest/gtest.h>

#include "platform/scene/fields.h"
#include "platform/scene/spinner.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// Covers the kinds of reference content can hold: an object, a component on an object, a list of
// objects and another template, plus a number with a rule of its own.
class Linker : public Component {
 public:
  Ref<GameObject> target;
  Ref<Spinner> spinner;
  std::vector<Ref<GameObject>> list;
  TemplateRef next;
  // Must not default to 0: most content here leaves it out, and validate would then refuse it.
  float divisor = 1;
  void visit_fields(FieldVisitor& v) override {
    v.field("target", target);
    v.field("spinner", spinner);
    v.field("list", list);
    v.field("next", next);
    v.field("divisor", divisor);
  }
  // The bare field name is enough; the error comes out as "Linker.divisor", with the component's
  // type put in front.
  void validate(ContentErrors& errors) const override {
    if (divisor == 0) errors.add("divisor", "must not be 0");
  }
};

class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() { t.engine.registry().add<Linker>("Linker"); }
  // Returns the parse errors if there are any, otherwise those of the reference check, so an empty
  // result means both steps passed.
  std::vector<ContentError> add(const std::string& name, const std::string& json) {
    auto errors = t.engine.templates().add_text(name, json);
    if (errors.empty()) errors = t.engine.templates().validate(t.engine);
    return errors;
  }
  test::TestEngine t;
};

TEST_F(TemplateTest, BuildsPlacementTagsAndReferencesWithinTheFile) {
  ASSERT_TRUE(add("piece", R"({
    "name": "piece", "tag": "Player", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0],
    "components": [{"type": "Linker", "target": "model/hips", "spinner": "model",
                    "list": [".", "model"], "next": "@piece"}],
    "children": [{"name": "model", "components": [{"type": "Spinner"}],
                  "children": [{"name": "hips", "active": false}]}]
  })")
                  .size() == 0);
  Scene scene(t.engine);
  GameObject& parent = scene.create_object("level");
  // Moved off the origin so that a placement relative to the parent and one relative to the world
  // give different results.
  parent.transform().set_position(Vec3(0, 0, 100));
  GameObject* g = scene.instantiate(*t.engine.templates().find("piece"), &parent.transform());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->tag(), "Player");
  EXPECT_EQ(g->layer(), 9);
  // The parent's 100 plus the piece's own 3; placed in world space it would read 3.
  EXPECT_FLOAT_EQ(g->transform().position().z, 103);  // placement relative to the parent
  auto* link = g->get_component<Linker>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->target->name(), "hips");
  // The hips are switched off in the content, yet the reference above still found them: paths lead
  // to inactive objects too.
  EXPECT_FALSE(link->target->active_in_hierarchy());
  EXPECT_EQ(&link->spinner->game_object(), scene.find("level/piece/model"));
  ASSERT_EQ(link->list.size(), 2u);
  EXPECT_EQ(link->list[0].get(), g);
  // A template may refer to itself in a field, since that only points at it. Instancing itself as
  // a child is what the "loop" test shows refused.
  EXPECT_EQ(link->next.get(), t.engine.templates().find("piece"));
}

TEST_F(TemplateTest, InstancesTakeOverridesAndPlacement) {
  // Neither this file nor "row" gives its root a "name"; the root then takes the template's name,
  // which is why "row/a" can be found below.
  ASSERT_TRUE(add("spinner", R"({"components": [{"type": "Spinner"}],
                                 "children": [{"name": "inner", "components": [{"type": "Spinner"}]}]})")
                  .empty());
  ASSERT_TRUE(add("row", R"({"children": [
      {"instance": "@spinner", "name": "a", "position": [0, 0, 5],
       "set": {"Spinner": {"degrees_per_second": [0, 10, 0]},
               "inner:Spinner": {"degrees_per_second": [1, 0, 0]}}},
      {"instance": "@spinner", "name": "b"}]})")
                  .empty());
  Scene scene(t.engine);
  GameObject* row = scene.instantiate(*t.engine.templates().find("row"));
  ASSERT_NE(row, nullptr);
  GameObject* a = scene.find("row/a");
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->transform().position().z, 5);
  EXPECT_FLOAT_EQ(a->get_component<Spinner>()->degrees_per_second.y, 10);
  // The key "inner:Spinner" reaches a child's component, while plain "Spinner" means the one on
  // the instance's root.
  EXPECT_FLOAT_EQ(scene.find("row/a/inner")->get_component<Spinner>()->degrees_per_second.x, 1);
  // No override and no value in the content, so this is the Spinner's default. It also shows that
  // the override on "a" did not change the template that "b" is built from.
  EXPECT_FLOAT_EQ(scene.find("row/b")->get_component<Spinner>()->degrees_per_second.y, 90);
}

TEST_F(TemplateTest, ErrorsNameFilePathAndField) {
  struct Case {
    const char* json;
    const char* object_path;
    const char* field;
    const char* message_part;
  };
  // The field reads "Type.field" for a component's field, the bare type for an unknown component,
  // and the bare key for something on the object itself. An instance without a name appears in the
  // path under its template's name, as in "r/ghost".
  const Case cases[] = {
      {R"({"name": "r", "children": [{"name": "m", "components": [{"type": "Linker", "divisor": "x"}]}]})",
       "r/m", "Linker.divisor", "expected a number"},
      {R"({"name": "r", "components": [{"type": "Linker", "target": "nowhere"}]})", "r",
       "Linker.target", "no object at path"},
      {R"({"name": "r", "components": [{"type": "Linker", "next": "@missing"}]})", "r",
       "Linker.next", "no template named"},
      {R"({"name": "r", "components": [{"type": "Nope"}]})", "r", "Nope", "unknown component"},
      {R"({"name": "r", "components": [{"type": "Linker", "speeed": 1}]})", "r", "Linker.speeed",
       "unknown field"},
      {R"({"name": "r", "components": [{"type": "Linker", "divisor": 0}]})", "r", "Linker.divisor",
       "must not be 0"},
      {R"({"name": "r", "components": [{"type": "Linker", "spinner": "."}]})", "r",
       "Linker.spinner", "has no component"},
      {R"({"name": "r", "children": [{"instance": "@ghost"}]})", "r/ghost", "instance",
       "no template named"},
      {R"({"name": "r", "position": [1, 2]})", "r", "position", "expected [x, y, z]"},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string name = "bad" + std::to_string(i++);
    // A new engine for each case, because validate is not limited to one template: a bad one left
    // from an earlier case could put its error first.
    test::TestEngine fresh;
    fresh.engine.registry().add<Linker>("Linker");
    auto errors = fresh.engine.templates().add_text(name, c.json);
    // A case may fail while its text is added or only in the later check; the test accepts either
    // and looks at the first error.
    if (errors.empty()) errors = fresh.engine.templates().validate(fresh.engine);
    ASSERT_FALSE(errors.empty()) << c.json;
    EXPECT_EQ(errors[0].file, name + ".json") << c.json;
    EXPECT_EQ(errors[0].object_path, c.object_path) << c.json;
    EXPECT_EQ(errors[0].field, c.field) << c.json;
    EXPECT_NE(errors[0].message.find(c.message_part), std::string::npos) << errors[0].to_string();
  }
  // The text breaks off after the key, so there is no object path or field to report, and the file
  // name is what must lead the reader to it.
  const auto syntax = t.engine.templates().add_text("broken", "{\"name\": ");
  ASSERT_EQ(syntax.size(), 1u);
  EXPECT_NE(syntax[0].to_string().find("broken.json"), std::string::npos);
}

TEST_F(TemplateTest, SelfContainingTemplateIsRefusedNotRecursedForever) {
  // Must come back with an error instead of following the instance forever. The message spells out
  // the chain of templates, here "loop -> loop".
  const auto errors = add("loop", R"({"name": "loop", "children": [{"instance": "@loop"}]})");
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().message.find("\"loop\" contains itself (loop -> loop)"),
            std::string::npos)
      << errors.back().message;
}

TEST_F(TemplateTest, FailedBuildLeavesNothingBehind) {
  // Field errors found at build time (content added without validation) roll back fully.
  ASSERT_TRUE(t.engine.templates()
                  .add_text("late", R"({"components": [{"type": "Linker", "target": "x"}]})")
                  .empty());
  Scene scene(t.engine);
  std::vector<ContentError> errors;
  // The root has to exist before its Linker's "x" can be looked up, so the failure comes with the
  // build under way and the count of 0 below shows it was undone.
  EXPECT_EQ(TemplateBuilder(scene).build(*t.engine.templates().find("late"), nullptr, errors),
            nullptr);
  EXPECT_FALSE(errors.empty());
  EXPECT_EQ(scene.object_count(), 0u);
}

}  // namespace
}  // namespace tr
