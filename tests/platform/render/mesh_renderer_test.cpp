// A renderer's own material instance is its alone: changing it leaves the shared material and
// every other renderer that shares it unchanged.
#include "platform/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// Checks when a MeshRenderer shares its material and when it holds its own, and where bad mesh and
// shader names are reported. Content enters as JSON text: load_text returns an empty string on
// success, and templates are added first, then instantiated or validated. Calling material() is
// what makes the private instance, while shared_material() makes nothing, so the sharing is
// checked before the first material() call.
TEST(MeshRenderer, OwnMaterialInstanceLeavesTheSharedOneAlone) {
  test::TestEngine t;
  ASSERT_EQ(t.engine.materials().load_text(
                R"({"road": {"shader": "lit", "_Color": [0, 1, 0.31, 1], "_Glow": 0.5}})", "m"),
            "");
  t.add_template("two", R"({"name": "two", "children": [
      {"name": "a", "components": [{"type": "MeshRenderer", "material": "road"}]},
      {"name": "b", "components": [{"type": "MeshRenderer", "material": "road"}]}]})");
  Scene scene(t.engine);
  GameObject* root = scene.instantiate(*t.engine.templates().find("two"));
  ASSERT_NE(root, nullptr);
  auto* a = root->transform().find("a")->game_object().get_component<MeshRenderer>();
  auto* b = root->transform().find("b")->game_object().get_component<MeshRenderer>();
  const auto shared = t.engine.materials().find("road");
  ASSERT_EQ(a->shared_material(), shared);
  ASSERT_FALSE(a->has_own_material());

  Material& own = a->material();
  EXPECT_TRUE(a->has_own_material());
  EXPECT_EQ(&a->material(), &own) << "the instance is made once";
  // The first material() call also replaced what shared_material() returns for this renderer, so
  // it no longer leads to "road".
  EXPECT_NE(a->shared_material(), shared);
  // The copy starts with every property of the shared material.
  EXPECT_EQ(own.color(), (ColorRGBA{0, 1, 0.31f, 1}));
  EXPECT_EQ(own.get_float("_Glow"), 0.5f);
  EXPECT_EQ(own.shader(), "lit");

  own.set_color(ColorRGBA{1, 0, 0.15f, 1});
  own.set_float("_Glow", 2);
  EXPECT_EQ(shared->color(), (ColorRGBA{0, 1, 0.31f, 1}));
  EXPECT_EQ(shared->get_float("_Glow"), 0.5f);
  // The second renderer names the same material and was never asked for its own, so it would show
  // any change that leaked out of a.
  EXPECT_EQ(b->shared_material(), shared);
  EXPECT_EQ(b->shared_material()->color(), (ColorRGBA{0, 1, 0.31f, 1}));
}

TEST(MeshRenderer, RendererWithoutMaterialGetsAWhiteInstance) {
  test::TestEngine t;
  Scene scene(t.engine);
  auto& r = scene.create_object("bare").add_component<MeshRenderer>();
  // Must be read before material(), which gives a renderer without a material a white one instead
  // of failing.
  EXPECT_EQ(r.shared_material(), nullptr);
  EXPECT_EQ(r.material().color(), (ColorRGBA{1, 1, 1, 1}));
}

TEST(MeshRenderer, UnknownMeshAndShaderNamesAreContentErrors) {
  test::TestEngine t;
  // Problems come back as text that starts with the source name passed in, then the entry and the
  // field.
  const std::string problem =
      t.engine.materials().load_text(R"({"odd": {"shader": "toon"}})", "materials.json");
  EXPECT_NE(problem.find("materials.json: odd: shader: unknown shader \"toon\""), std::string::npos)
      << problem;

  const auto errors = t.engine.templates().add_text(
      "bad", R"({"name": "bad", "components": [{"type": "MeshRenderer", "mesh": "torus"}]})");
  // Adding the template accepts the unknown mesh name; only validate() reports it, so an empty
  // result here does not prove the values good.
  ASSERT_TRUE(errors.empty());
  const auto checked = t.engine.templates().validate(t.engine);
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].field, "MeshRenderer.mesh");
  EXPECT_NE(checked[0].message.find("torus"), std::string::npos);
}

}  // namespace
}  // namespace tr
