// The finish row: 41 steps with their multipliers, labels and colours; the boss landing on a
// step: fire, camera, the boss's flight stopped, and the payout once per level.
#include "crowd/finish.h"

#include <cmath>
#include <locale>

#include <gtest/gtest.h>

#include "crowd/crowd_scene.h"
#include "crowd/stup.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace tr {
namespace {

using test::CrowdScene;

// Builds a finish row in a small crowd scene and checks both the row itself and what a boss
// landing on it sets off. A fixture registers the templates and places the builder, one scene step
// makes the row, and the tests then read its steps back from the level's children. Landings are
// made by calling a step's trigger handler directly with a collider, and no scene step follows, so
// the velocities, coins and fires read afterwards are those the handler left. The scene must
// therefore be stepped once before the row is read.
const ColorRGBA kTemplateColour{0.5f, 0.5f, 0.5f, 1};
const Vec3 kFinishAt{0, 0, 100};
const Vec3 kAddpos{0, 0.1f, 1.5f};

// A level with its finish builder, the step template and its fire; the row is built at the
// first step.
struct FinishLevel {
  FinishLevel() {
    t.engine.materials().get_or_create("crowd_test_step")->set_color(kTemplateColour);
    t.add_template("crowd_test_fire", R"({"name": "fire", "components": [
      {"type": "ParticleSystem"}]})");
    t.add_template("crowd_test_step", R"({"name": "step", "components": [
      {"type": "stup", "Tmp": "label", "Mr": ".", "fire": "@crowd_test_fire",
       "Coin": "@crowd_test_coin"},
      {"type": "MeshRenderer", "mesh": "box", "material": "crowd_test_step"},
      {"type": "BoxCollider", "is_trigger": true}],
      "children": [{"name": "label", "position": [0, 1, 0],
                    "components": [{"type": "Text", "world_space": true}]}]})");
    // The level stands away from the origin so that steps placed in its local space, instead of
    // the world, would miss the positions the tests expect.
    w.level->transform().set_position(Vec3(5, 0, -22.8f));
    GameObject& f = w.scene.create_object("finish");
    f.transform().set_position(kFinishAt);
    auto& builder = f.add_component<finish>();
    builder.stup = TemplateRef(t.engine.templates().find("crowd_test_step"));
    builder.addpos = kAddpos;
  }

  // The steps in the order they were made.
  std::vector<stup*> row() const {
    // Relies on the level listing its children in creation order, so that index a is step a.
    // Children without a stup are skipped, and before the first scene step the result holds no
    // steps.
    std::vector<stup*> out;
    for (Transform* child : w.level->transform().children())
      if (auto* s = child->game_object().get_component<stup>()) out.push_back(s);
    return out;
  }

  // The boss's root body (moving forward and down) with one limb below it.
  Collider& boss_at(const Vec3& at) {
    // The root starts kinematic and both bodies have a forward speed, so releasing the root and
    // cancelling z on the whole hierarchy are visible changes. The returned collider belongs to
    // the root, which carries the tag; the limb is left untagged.
    GameObject& body = w.scene.create_object("boss_body");
    body.set_tag(tags::afrobossroot);
    body.transform().set_position(at);
    auto& rb = body.add_component<Rigidbody>();
    rb.set_kinematic(true);
    rb.set_velocity(Vec3(1, -2, 8));
    GameObject& limb = w.scene.create_object("boss_limb", &body.transform());
    limb.add_component<Rigidbody>().set_velocity(Vec3(-0.5f, 3, 6));
    return body.add_component<SphereCollider>();
  }

  // Counts direct children by the name given in the fire template, so renaming that object there
  // would make this return 0.
  int fires_on(const stup& s) const {
    int n = 0;
    for (Transform* child : s.transform().children())
      if (child->game_object().name() == "fire") ++n;
    return n;
  }

  // Must stay declared before the scene: members are built in this order and the scene is
  // constructed from the engine.
  test::TestEngine t;
  CrowdScene w{t};
};

// The level is a plain struct beside the gtest fixture so that a test can also build further ones
// of its own, as the payout test does for its cases.
class FinishTest : public ::testing::Test, public FinishLevel {};

TEST_F(FinishTest, BuildsFortyOneStepsLabelledOneToFiveUnderTheLevel) {
  w.step();
  const std::vector<stup*> steps = row();
  ASSERT_EQ(steps.size(), 41u);
  for (int a = 0; a < 41; ++a) {
    SCOPED_TRACE(a);
    const stup& s = *steps[a];
    // Expected text comes from integers, free of float formatting: a = 3 gives "13" and so "1.3",
    // a = 40 gives "50" and so "5.0".
    const std::string tenths = std::to_string(10 + a);
    EXPECT_EQ(s.Tmp->text(), tenths.substr(0, tenths.size() - 1) + "." + tenths.back());
    EXPECT_FLOAT_EQ(s.coof, 1.0f + 0.1f * static_cast<float>(a));
    EXPECT_VEC3_NEAR(s.transform().position(), kFinishAt + static_cast<float>(a) * kAddpos);
    EXPECT_EQ(s.GM.get(), w.gm);
    EXPECT_EQ(s.cam.get(), w.camera);
  }
  // Step 3's multiplier is a float a little below 1.3 and still reads "1.3".
  EXPECT_LT(static_cast<double>(steps[3]->coof), 1.3);
  EXPECT_EQ(steps[3]->Tmp->text(), "1.3");
}

TEST_F(FinishTest, LabelsKeepTheirPointWhateverTheLocale) {
  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The new global locale owns the facet, so nothing deletes it here. The previous locale is kept
  // because the setting is process-wide.
  const std::locale before =
      std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  w.step();
  // Restored before the first assertion, since a failing ASSERT returns at once and would leave
  // the comma locale to later tests.
  std::locale::global(before);
  const std::vector<stup*> steps = row();
  ASSERT_EQ(steps.size(), 41u);
  EXPECT_EQ(steps[5]->Tmp->text(), "1.5");
  EXPECT_EQ(steps[40]->Tmp->text(), "5.0");
}

TEST_F(FinishTest, ColoursDriftThroughThePaletteFromBlueEachOnItsOwnMaterial) {
  w.step();
  const std::vector<stup*> steps = row();
  // The table holds the last step of each of the 11 entries, which equals a * 11 / 41 rounded
  // down: step 3 gives 0.80 and stays on entry 0, step 4 gives 1.07 and moves to entry 1.
  ASSERT_EQ(steps.size(), 41u);
  // Which palette entry each step moves towards, as the designers listed it.
  const int last_step_of_entry[11] = {3, 7, 11, 14, 18, 22, 26, 29, 33, 37, 40};
  const ColorRGBA palette[11] = {
      {1, 0, 1, 1}, {1, 0, 0, 1}, {1, 0.9215686f, 0.01568628f, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
      {1, 0, 1, 1}, {1, 0, 0, 1}, {1, 0.9215686f, 0.01568628f, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
      {1, 0, 1, 1}};
  const float t11 = 11.0f / 41.0f;
  ColorRGBA c{0, 0, 1, 1};
  int entry = 0;
  for (int a = 0; a < 41; ++a) {
    SCOPED_TRACE(a);
    if (a > last_step_of_entry[entry]) ++entry;
    const ColorRGBA& p = palette[entry];
    // Each colour starts from the previous step's result, not from blue, so the order of the loop
    // matters. Red goes from 0 to 0.268 on step 0, then to 0.268 + 0.732 * 0.268 = 0.465 on step
    // 1.
    c = {c.r + (p.r - c.r) * t11, c.g + (p.g - c.g) * t11, c.b + (p.b - c.b) * t11,
         c.a + (p.a - c.a) * t11};
    MeshRenderer& mr = *steps[a]->Mr;
    ASSERT_TRUE(mr.has_own_material());
    const ColorRGBA got = mr.material().get_color("_Color");
    EXPECT_NEAR(got.r, c.r, 1e-6f);
    EXPECT_NEAR(got.g, c.g, 1e-6f);
    EXPECT_NEAR(got.b, c.b, 1e-6f);
    EXPECT_NEAR(got.a, c.a, 1e-6f);
    if (a > 0) {
      EXPECT_NE(&mr.material(), &steps[a - 1]->Mr->material());
    }
  }
  // The first step is blue moved 11/41 of the way to magenta.
  EXPECT_NEAR(steps[0]->Mr->material().get_color("_Color").r, t11, 1e-6f);
  // Tinting the row must leave the shared material as it was, or other users of it would change
  // colour too.
  EXPECT_EQ(t.engine.materials().find("crowd_test_step")->color(), kTemplateColour);
}

// The expected count is the level's money times the multiplier's part above 1, rounded up: 7 coins
// on step 1 give about 0.7 and pay 1.
TEST_F(FinishTest, PaysTheMultipliedExtraCoinsOnce) {
  struct Case {
    int level_money;
    int step;
    int coins;
  } cases[] = {
      {10, 5, 5},    // exactly 5
      {25, 2, 6},    // 1.2 is stored a little above: a rounding error above 5
      {7, 1, 1},     // about 0.7
      {10, 40, 40},  // five times
      {0, 20, 0},    // nothing earned, nothing to multiply
      {10, 0, 0},    // 1.0 adds nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level_money << " coins on step " << c.step);
    FinishLevel fixture;  // a fresh level for each case
    CrowdScene& scene = fixture.w;
    scene.step();
    scene.gm->CurLevelMoney = c.level_money;
    // Seeded after the row is built and just before the landing, so draws made during setup cannot
    // shift the sequence replayed below.
    fixture.t.engine.random().set_seed(77);
    stup& s = *fixture.row()[c.step];
    s.on_trigger_enter(fixture.boss_at(s.transform().position() + Vec3(0, 1, 0)));

    EXPECT_TRUE(scene.gm->clicktonext);
    EXPECT_TRUE(scene.gm->next);
    EXPECT_EQ(scene.spray1->play_count(), 1u);
    EXPECT_EQ(scene.spray2->play_count(), 1u);

    // Every coin starts 8 below and 8 ahead of the camera and fans out by a draw of the
    // shared generator: first the angle, then the radius.
    Random draws(77);
    int n = 0;
    for (Transform* child : scene.camera->transform().children()) {
      money* m = child->game_object().get_component<money>();
      if (!m) continue;
      ++n;
      EXPECT_VEC3_NEAR(child->position(), test::kCameraAt + Vec3(0, -8, 8));
      // Angle and radius must be drawn in this order, once per coin, to stay in line with the
      // spawner. With the angle between 0 and pi, goals lie on a half ellipse at or above the
      // start, up to 3 sideways and 6 up.
      const float theta = draws.range(0.0f, 3.1415927f);
      const float r = draws.range(0.0f, 3.0f);
      EXPECT_VEC3_NEAR(m->selftarget, child->local_position() +
                                          Vec3(r * std::cos(theta), 2 * r * std::sin(theta), 0));
    }
    EXPECT_EQ(n, c.coins);
    EXPECT_EQ(static_cast<int>(scene.coins().size()), c.coins);
  }
}

TEST_F(FinishTest, TheBossDropsOntoTheStepFramedByFireWithTheCameraOnIt) {
  w.step();
  stup& s = *row()[10];
  // Off the step's centre on x and z, so fires placed around the step instead of the boss would
  // fail the checks below.
  const Vec3 boss = s.transform().position() + Vec3(0.3f, 1, 0.2f);
  Collider& body = boss_at(boss);
  s.on_trigger_enter(body);

  ASSERT_EQ(fires_on(s), 2);
  std::vector<float> xs;
  for (Transform* child : s.transform().children()) {
    if (child->game_object().name() != "fire") continue;
    EXPECT_NEAR(child->position().y, boss.y, 1e-4f);
    EXPECT_NEAR(child->position().z, boss.z, 1e-4f);
    xs.push_back(child->position().x - boss.x);
  }
  // The two offsets are compared as minimum and maximum, so either fire may be created first.
  EXPECT_NEAR(std::min(xs[0], xs[1]), -1.5f, 1e-4f);
  EXPECT_NEAR(std::max(xs[0], xs[1]), 1.5f, 1e-4f);

  EXPECT_EQ(w.rig->target.get(), &s.transform());
  EXPECT_VEC3_NEAR(w.rig->len, test::kCameraAt - s.transform().position());

  const auto bodies = body.game_object().get_components_in_children<Rigidbody>();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_FALSE(bodies[0]->is_kinematic());
  // Just the forward part is cancelled; sideways and falling speed survive, on the limb as well as
  // the root.
  EXPECT_EQ(bodies[0]->velocity(), Vec3(1, -2, 0));
  EXPECT_EQ(bodies[1]->velocity(), Vec3(-0.5f, 3, 0));
}

TEST_F(FinishTest, ALaterStepRetargetsAndBurnsButNeitherPaysNorRaisesTheFlagsAgain) {
  w.step();
  w.gm->CurLevelMoney = 10;
  const std::vector<stup*> steps = row();
  Collider& body = boss_at(steps[5]->transform().position());
  steps[5]->on_trigger_enter(body);
  ASSERT_EQ(w.coins().size(), 5u);
  // Lowered by hand so that a second landing raising it again would show.
  w.gm->clicktonext = false;  // the win watch has taken it

  steps[6]->on_trigger_enter(body);
  EXPECT_FLOAT_EQ(w.gm->landedcoof, steps[5]->coof);  // the landing is the first step's
  EXPECT_EQ(w.rig->target.get(), &steps[6]->transform());
  EXPECT_EQ(fires_on(*steps[6]), 2);
  EXPECT_EQ(fires_on(*steps[5]), 2);
  // Had step 6 paid as well, its 1.6 would have added 6 more coins to these 5.
  EXPECT_EQ(w.coins().size(), 5u);
  EXPECT_FALSE(w.gm->clicktonext);
  EXPECT_EQ(w.spray1->play_count(), 1u);
}

TEST_F(FinishTest, OnlyTheBossRootTriggersAStep) {
  w.step();
  w.gm->CurLevelMoney = 10;
  stup& s = *row()[5];
  // A known target other than the step, so that an unwanted retarget would be noticed. The money
  // set above serves the same end: a wrong payout would release 5 coins.
  w.rig->target = &w.runner->transform();
  for (const char* tag : {tags::Player, tags::Hair, tags::stickman, tags::Coin, "Untagged"}) {
    SCOPED_TRACE(tag);
    Collider& other = w.toucher(s.transform().position(), tag);
    auto& rb = other.game_object().add_component<Rigidbody>();
    rb.set_velocity(Vec3(0, 0, 4));
    s.on_trigger_enter(other);
    EXPECT_EQ(rb.velocity(), Vec3(0, 0, 4));
  }
  EXPECT_EQ(fires_on(s), 0);
  EXPECT_EQ(w.rig->target.get(), &w.runner->transform());
  EXPECT_FALSE(w.gm->next);
  EXPECT_FALSE(w.gm->clicktonext);
  EXPECT_TRUE(w.coins().empty());
}

}  // namespace
}  // namespace tr
