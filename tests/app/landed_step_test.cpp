// The landed step: the finish step whose label reads the landed multiplier lights up, pulsing
// and then staying brighter, its neighbours untouched; the HUD's "x4.7" callout takes its colour.
#include "app/LandedStep.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// Builds a finish row of three instances of the content's crowd/step under one root, named step0
// to step2 and set 1.5 apart along z, at 0, 1.5 and 3.
std::string steps_json() {
  std::string steps;
  for (int i = 0; i < 3; ++i)
    steps += std::string(i ? "," : "") + R"({"instance": "@crowd/step", "name": "step)" +
             std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(i * 1.5) + "]}";
  return R"({"name": "finish_row", "children": [)" + steps + "]}";
}

// Content loads before the row is instantiated, since each step is an instance of the content's
// crowd/step. The scene refers to the engine of t, so t has to be declared first and outlive the
// row, as it does in the test below.
struct StepRow {
  explicit StepRow(test::TestEngine& t) : scene(t.engine) {
    for (const auto& e : t.engine.load_content())
      ADD_FAILURE() << e.to_string();
    row = scene.instantiate(t.add_template("finish_row", steps_json()));
    const char* labels[] = {"4.6", "4.7", "4.8"};
    const ColorRGBA colors[] = {
        {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.3f, 0.8f, 1}, {0.2f, 0.8f, 0.3f, 1}};
    for (int i = 0; i < 3; ++i) {
      Transform* step = row->transform().find("step" + std::to_string(i));
      step->find("label")->game_object().get_component<Text>()->set_text(labels[i]);
      block[i] = step->find("block")->game_object().get_component<MeshRenderer>();
      block[i]->material().set_color(colors[i]);
      // Kept as the unlit reference: the block's own material colour changes once it lights up.
      color[i] = colors[i];
    }
    GameObject& fx = scene.create_object("effects");
    lit = &fx.add_component<LandedStep>();
  }
  Scene scene;
  GameObject* row = nullptr;
  MeshRenderer* block[3] = {};
  ColorRGBA color[3];
  LandedStep* lit = nullptr;
};

// Sum of the three channels, leaving out alpha. The middle block starts at 0.2 + 0.3 + 0.8 = 1.3,
// so the test below wants more than 1.8 just after the landing.
float brightness(const ColorRGBA& c) {
  return c.r + c.g + c.b;
}

TEST(LandedStep, TheLandedStepLightsUpAndStaysLit) {
  test::TestEngine t(test::game_content());
  StepRow row(t);
  GameObject* hud = row.scene.instantiate(*t.engine.templates().find("ui/hud"));
  ASSERT_NE(hud, nullptr);
  Transform* callouts = hud->transform().find("callouts");
  ASSERT_NE(callouts, nullptr);
  t.step(row.scene);
  EXPECT_EQ(LandedStep::find_block(row.scene, "4.7"), row.block[1]);
  // A label that no step carries, or an empty one, finds no block and gives null.
  EXPECT_EQ(LandedStep::find_block(row.scene, "9.9"), nullptr);
  EXPECT_EQ(LandedStep::find_block(row.scene, ""), nullptr);
  EXPECT_FALSE(row.lit->landed_color().has_value());

  // The text after the colon is what picks the step: "4.7" matches the label set on step1, hence
  // block 1.
  t.engine.note("boss_land:4.7");
  t.step(row.scene);
  EXPECT_GT(brightness(row.block[1]->material().color()), brightness(row.color[1]) + 0.5f);
  ASSERT_TRUE(row.lit->landed_color().has_value());
  EXPECT_EQ(*row.lit->landed_color(), row.color[1]);  // its own colour, not the lit one
  ASSERT_EQ(callouts->children().size(), 1u);
  const ColorRGBA shown = callouts->children()[0]->game_object().get_component<Text>()->color;
  // Only red, green and blue are compared: the callout's alpha is replaced by 1, which is also the
  // alpha of the reference colour.
  EXPECT_EQ((ColorRGBA{shown.r, shown.g, shown.b, 1}), row.color[1]);
  // Enough steps for the pulse to run out, so the block must rest at exactly the lit level and no
  // longer somewhere along the flash.
  t.step(row.scene, 150);
  EXPECT_EQ(row.block[1]->material().color(), LandedStep::lighten(row.color[1], row.lit->lit));
  EXPECT_EQ(row.block[0]->material().color(), row.color[0]);
  EXPECT_EQ(row.block[2]->material().color(), row.color[2]);

  // Only the first landing lights a step, as only the first pays.
  t.engine.note("boss_land:4.8");
  t.step(row.scene, 5);
  EXPECT_EQ(row.block[2]->material().color(), row.color[2]);
}

TEST(LandedStep, TheGlowFlashesThenSettles) {
  // No scene or object is needed here, as glow works from the age passed in and the component's
  // own fields.
  LandedStep s;
  EXPECT_GT(s.glow(0), 0.7f);
  EXPECT_EQ(s.glow(s.pulse_seconds), s.lit);
  EXPECT_EQ(s.glow(10 * s.pulse_seconds), s.lit);
  for (float age = 0; age < s.pulse_seconds; age += 0.05f) {
    EXPECT_GE(s.glow(age), s.lit - 1e-5f);
    EXPECT_LE(s.glow(age), 1.0f);
  }
  const ColorRGBA c{0.2f, 0.4f, 0.6f, 0.5f};
  EXPECT_EQ(LandedStep::lighten(c, 0), c);
  // Full lightening turns the colour white but keeps its alpha of 0.5; an amount of 2 is held to
  // the same result as 1.
  EXPECT_EQ(LandedStep::lighten(c, 1), (ColorRGBA{1, 1, 1, 0.5f}));
  EXPECT_EQ(LandedStep::lighten(c, 2), (ColorRGBA{1, 1, 1, 0.5f}));
}

}  // namespace
}  // namespace tr
