// Templates built many times: a template reads its content once, so every build after the first
// must give the same components, with references into its own objects, the same overrides and
// the same errors; and content added later must be seen.
#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/scene/fields.h"
#include "platform/scene/spinner.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// One field of every kind a component can declare.
class AllKinds : public Component {
 public:
  // The defaults differ from what kEveryKind sets, so a value the build failed to copy shows up as
  // a mismatch instead of passing by luck.
  bool flag = false;
  int count = 0;
  float speed = 0;
  Vec3 offset{0};
  ColorRGBA tint{0.5f, 0.5f, 0.5f, 0.5f};
  std::string label = "none";
  LayerMask mask;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  std::vector<Ref<GameObject>> points;
  TemplateRef spawn;
  std::vector<TemplateRef> spawns;
  std::shared_ptr<Material> material;
  Ref<Spinner> spinner;
  std::vector<Ref<Spinner>> spinners;

  // The names are the keys used in content and the part after "AllKinds." in errors. Their order
  // matters too: the bad content test expects errors in the order of these calls, so moving a line
  // here changes its expected list.
  void visit_fields(FieldVisitor& v) override {
    v.field("flag", flag);
    v.field("count", count);
    v.field("speed", speed);
    v.field("offset", offset);
    v.field("tint", tint);
    v.field("label", label);
    v.field("mask", mask);
    v.field("target", target);
    v.field("anchor", anchor);
    v.field("points", points);
    v.field("spawn", spawn);
    v.field("spawns", spawns);
    v.field("material", material);
    v.field("spinner", spinner);
    v.field("spinners", spinners);
  }
  // Runs on the values after they are read, and even when other fields failed: the bad content
  // test gets this error together with the field errors.
  void validate(ContentErrors& errors) const override {
    if (count < 0) errors.add("count", "must not be negative");
  }
};

class TemplateRebuildTest : public ::testing::Test {
 protected:
  // The type must be registered before content is checked or built, since "type": "AllKinds" is
  // looked up by this name.
  TemplateRebuildTest() { t.engine.registry().add<AllKinds>("AllKinds"); }
  // Parses the text, then checks references only if parsing gave no errors. A reference to a
  // template not added yet is therefore an error here; tests that need such content call add_text
  // directly.
  std::vector<ContentError> add(const std::string& name, const std::string& json) {
    auto errors = t.engine.templates().add_text(name, json);
    if (errors.empty()) errors = t.engine.templates().validate(t.engine);
    return errors;
  }
  // Dereferences the result unchecked, so the name must already have been added.
  const Template& find(const char* name) { return *t.engine.templates().find(name); }
  test::TestEngine t;
};

// Object paths start at the object holding the component: "." is the kit's root and "arm/hand" its
// grandchild. "@kit" refers to the template itself, which is allowed in a field because it builds
// nothing.
constexpr const char* kEveryKind = R"({
  "name": "kit",
  "components": [{"type": "AllKinds", "flag": true, "count": 7, "speed": 2.5,
                  "offset": [1, 2, 3], "tint": [0.1, 0.2, 0.3], "label": "kit label",
                  "mask": [0, 11], "target": "arm/hand", "anchor": "arm", "points": [".", "arm"],
                  "spawn": "@kit", "spawns": ["@kit", "@kit"], "material": "Red",
                  "spinner": "arm", "spinners": ["arm", "arm/hand"]}],
  "children": [{"name": "arm", "components": [{"type": "Spinner"}],
                "children": [{"name": "hand", "components": [{"type": "Spinner"}]}]}]
})";

TEST_F(TemplateRebuildTest, EveryBuildGetsTheSameValuesAndItsOwnObjects) {
  auto red = t.engine.materials().get_or_create("Red");
  ASSERT_TRUE(add("kit", kEveryKind).empty());
  Scene scene(t.engine);
  std::vector<GameObject*> roots;
  // All three are built before any is checked, so a later build that redirected an earlier one's
  // references would be caught.
  for (int i = 0; i < 3; ++i)
    roots.push_back(scene.instantiate(find("kit")));
  for (GameObject* root : roots) {
    ASSERT_NE(root, nullptr);
    SCOPED_TRACE(roots.size());
    const AllKinds& k = *root->get_component<AllKinds>();
    // Looked up under this root, so the address checks below fail if a reference leads into
    // another build's arm or hand.
    GameObject& arm = root->transform().find("arm")->game_object();
    GameObject& hand = root->transform().find("arm/hand")->game_object();
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.count, 7);
    EXPECT_FLOAT_EQ(k.speed, 2.5f);
    EXPECT_EQ(k.offset, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(k.tint.g, 0.2f);
    EXPECT_FLOAT_EQ(k.tint.a, 1);  // three numbers: opaque, not the default's alpha
    EXPECT_EQ(k.label, "kit label");
    // The mask lists layer numbers, not bits: [0, 11] gives 1 + 2048 = 2049.
    EXPECT_EQ(k.mask.bits, (1u << 0) | (1u << 11));
    EXPECT_EQ(k.target.get(), &hand);
    // A path names an object, and the field's type decides what is taken from it: the object, its
    // transform here, or its Spinner below.
    EXPECT_EQ(k.anchor.get(), &arm.transform());
    ASSERT_EQ(k.points.size(), 2u);
    EXPECT_EQ(k.points[0].get(), root);
    EXPECT_EQ(k.points[1].get(), &arm);
    EXPECT_EQ(k.spawn.get(), &find("kit"));
    ASSERT_EQ(k.spawns.size(), 2u);
    EXPECT_EQ(k.spawns[1].get(), &find("kit"));
    EXPECT_EQ(k.material, red);
    EXPECT_EQ(k.spinner.get(), arm.get_component<Spinner>());
    ASSERT_EQ(k.spinners.size(), 2u);
    // Both arm and hand carry a Spinner, so this also shows that the path was followed and not
    // just the first Spinner taken.
    EXPECT_EQ(k.spinners[1].get(), hand.get_component<Spinner>());
  }
  // What one build's components do to their values stays with them.
  AllKinds& first = *roots[0]->get_component<AllKinds>();
  // If the builds shared storage with the template, the fourth build would come out with "changed"
  // and no points.
  first.label = "changed";
  first.points.clear();
  GameObject* again = scene.instantiate(find("kit"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->get_component<AllKinds>()->label, "kit label");
  EXPECT_EQ(again->get_component<AllKinds>()->points.size(), 2u);
}

TEST_F(TemplateRebuildTest, OverridesAndNullsApplyOnEveryBuild) {
  t.engine.materials().get_or_create("Red");
  // The kit goes in first because the holder instances it, and add would report an unknown "@kit".
  ASSERT_TRUE(add("kit", kEveryKind).empty());
  // The "set" paths are read in the outer file: "post" is the holder's own child.
  ASSERT_TRUE(add("holder", R"({"name": "holder", "children": [
      {"name": "post"},
      {"instance": "@kit", "name": "k",
       "set": {"AllKinds": {"count": 3, "target": "post", "material": null, "spawn": null,
                            "points": []},
               "arm/hand:Spinner": {"degrees_per_second": [0, 0, 5]}}}]})")
                  .empty());
  Scene scene(t.engine);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    GameObject* holder = scene.instantiate(find("holder"));
    ASSERT_NE(holder, nullptr);
    GameObject& kit = holder->transform().find("k")->game_object();
    const AllKinds& k = *kit.get_component<AllKinds>();
    // The kit says 7; the override's 3 must win on each of the three builds, not just on the one
    // that first reads the content.
    EXPECT_EQ(k.count, 3);
    EXPECT_EQ(k.target.get(), &holder->transform().find("post")->game_object());
    // Null clears a value the kit sets: the material was "Red" and the spawn "@kit". The empty
    // list likewise replaces the kit's two points instead of adding to them.
    EXPECT_EQ(k.material, nullptr);
    EXPECT_FALSE(k.spawn);
    EXPECT_TRUE(k.points.empty());
    EXPECT_EQ(k.label, "kit label");  // left alone by the override
    // Not overridden, so "arm" is still resolved inside the kit's own objects, while the
    // overridden target above leads out to the holder's child.
    EXPECT_EQ(k.anchor.get(), &kit.transform().find("arm")->game_object().transform());
    // In the key "arm/hand:Spinner" the part before the colon picks the object and the part after
    // it the component.
    EXPECT_EQ(kit.transform()
                  .find("arm/hand")
                  ->game_object()
                  .get_component<Spinner>()
                  ->degrees_per_second,
              Vec3(0, 0, 5));
  }
}

TEST_F(TemplateRebuildTest, BadContentFailsEveryBuildWithTheSameErrorsInFieldOrder) {
  // Added without the start-up check, so the first build is also the first to read it.
  ASSERT_TRUE(t.engine.templates()
                  .add_text("bad", R"({"name": "bad", "components": [{"type": "AllKinds",
                      "zzz": 1, "count": -1, "label": 5, "target": "nowhere",
                      "points": ["arm", 4], "spawns": ["@missing"], "spinner": "."}],
                      "children": [{"name": "arm"}]})")
                  .empty());
  Scene scene(t.engine);
  std::vector<std::vector<ContentError>> runs(2);
  for (auto& errors : runs) {
    // The builder is called directly to get at the errors. Each run has its own list, so the
    // second must report everything again by itself.
    EXPECT_EQ(TemplateBuilder(scene).build(find("bad"), nullptr, errors), nullptr);
    // The failed build must take back all its objects, or the second run would start with
    // leftovers in the scene.
    EXPECT_EQ(scene.object_count(), 0u);
  }
  std::vector<std::string> fields;
  for (const ContentError& e : runs[0]) {
    EXPECT_EQ(e.file, "bad.json");
    EXPECT_EQ(e.object_path, "bad");
    fields.push_back(e.field + ": " + e.message);
  }
  // The order is that of visit_fields, not of the JSON: "zzz" is written first but comes sixth,
  // after the declared fields. Of the points only the 4 is reported, as "arm" exists.
  const std::vector<std::string> in_order = {
      "AllKinds.label: expected a string",
      "AllKinds.target: no object at path \"nowhere\"",
      "AllKinds.points: expected an object path",
      "AllKinds.spawns: no template named \"missing\"",
      "AllKinds.spinner: object \".\" has no component of the kind this field needs",
      "AllKinds.zzz: unknown field of AllKinds",
      "AllKinds.count: must not be negative",  // the component's own check comes last
  };
  EXPECT_EQ(fields, in_order);
  // Must stop the test on a mismatch, because the loop below indexes both lists by the first one's
  // size.
  ASSERT_EQ(runs[1].size(), runs[0].size());
  for (size_t i = 0; i < runs[0].size(); ++i)
    EXPECT_EQ(runs[1][i].to_string(), runs[0][i].to_string());
}

TEST_F(TemplateRebuildTest, TemplatesAddedLaterAreSeen) {
  // Goes past add, whose check would already refuse the missing "@part".
  ASSERT_TRUE(t.engine.templates()
                  .add_text("user", R"({"components": [{"type": "AllKinds", "spawn": "@part"}]})")
                  .empty());
  Scene scene(t.engine);
  std::vector<ContentError> errors;
  // This build reads the content while "part" is missing. The failure must not be remembered, or
  // the build after the template arrives would fail as well.
  EXPECT_EQ(TemplateBuilder(scene).build(find("user"), nullptr, errors), nullptr);
  // The missing template arrives: the next build finds it.
  ASSERT_TRUE(add("part", R"({"name": "part"})").empty());
  GameObject* user = scene.instantiate(find("user"));
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->get_component<AllKinds>()->spawn.get(), &find("part"));
  // A template put in place of another under its name: builds refer to the new one.
  ASSERT_TRUE(add("part", R"({"name": "part", "tag": "Player"})").empty());
  GameObject* again = scene.instantiate(find("user"));
  ASSERT_NE(again, nullptr);
  // Looked up afresh, so the comparison is with whatever template now holds the name, not with the
  // one the earlier build found.
  EXPECT_EQ(again->get_component<AllKinds>()->spawn.get(), &find("part"));
}

}  // namespace
}  // namespace tr
