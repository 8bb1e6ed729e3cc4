// The event bursts: a balm sparkles round the runner's head and travels with it, a cut leaves
// clippings in the hair's colour where the blades meet the braid, the afroman struck by the
// whirling braid gets a flash on its body; other notes spawn nothing.
#include "app/EventBursts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "runner/hair.h"
#include "support/expect_vec.h"
#include "support/test_engine.h"

namespace tr {
namespace {

std::vector<GameObject*> named(const Scene& scene, const std::string& name) {
  std::vector<GameObject*> out;
  for (ParticleSystem* ps : scene.find_components<ParticleSystem>())
    if (ps->game_object().name() == name) out.push_back(&ps->game_object());
  return out;
}

TEST(EventBursts, EachNoteBurstsWhereItHappened) {
  test::TestEngine t(test::game_content());
  for (const auto& e : t.engine.load_content())
    ADD_FAILURE() << e.to_string();
  Scene scene(t.engine);
  GameObject* runner = scene.instantiate(*t.engine.templates().find("runner"));
  ASSERT_NE(runner, nullptr);
  ASSERT_NE(scene.instantiate(t.add_template("effects", R"({"name": "effects", "components": [
      {"type": "EventBursts", "balm_burst": "@fx/balm_burst", "clippings": "@fx/clippings",
       "knockout": "@fx/knockout"}]})")),
            nullptr);
  GameObject* afroman = scene.instantiate(*t.engine.templates().find("crowd/afroman"));
  ASSERT_NE(afroman, nullptr);
  afroman->transform().set_position(Vec3(3, 0, 2));
  hair* chain = runner->transform().find("hair")->game_object().get_component<hair>();
  chain->FixHair(0.3f);
  t.step(scene);
  // No cutter in this scene: clippings come at the tip, where the braid meets things first.
  const Vec3 tip = chain->hairbone.back()->transform().position();
  const Vec3 struck = afroman->transform().position() + Vec3(0, 1.3f, 0);

  const struct {
    const char* note;
    const char* burst;  // nullptr: nothing
    bool on_runner;
    Vec3 at;  // in the world, when not on the runner
  } cases[] = {
      {"balm", "balm_burst", true, Vec3(0)},      {"cut", "clippings", false, tip},
      {"shave", "clippings", false, tip},         {"afroman_down", "knockout", false, struck},
      {"stickman_down", nullptr, false, Vec3(0)}, {"coin_counted", nullptr, false, Vec3(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    t.engine.note(c.note);
    t.step(scene);
    for (const char* kind : {"balm_burst", "clippings", "knockout"}) {
      const auto found = named(scene, kind);
      if (!c.burst || std::string(kind) != c.burst) {
        EXPECT_TRUE(found.empty()) << kind;
        continue;
      }
      ASSERT_EQ(found.size(), 1u) << kind;
      GameObject& b = *found[0];
      if (c.on_runner) {
        EXPECT_EQ(b.transform().parent(), &runner->transform());
      } else {
        EXPECT_VEC3_NEAR(b.transform().position(), c.at);
      }
      if (std::string(kind) == "clippings") {
        const ColorRGBA h = t.engine.find_material("runner_hair")->color();
        const ColorRGBA s = b.get_component<ParticleSystem>()->start_color;
        EXPECT_EQ((ColorRGBA{s.r, s.g, s.b, h.a}), h);
      }
    }
    t.step(scene, 60);  // every burst removes itself
    for (const char* kind : {"balm_burst", "clippings", "knockout"})
      EXPECT_TRUE(named(scene, kind).empty()) << kind;
  }
}

TEST(EventBursts, TheCutIsWhereTheBraidIsNearestACutter) {
  const std::vector<Vec3> braid = {Vec3(0, 1, 0), Vec3(0, 1, -1), Vec3(0, 1, -2), Vec3(0, 1, -3)};
  const struct {
    std::vector<Vec3> cutters;
    Vec3 at;
  } cases[] = {
      {{}, Vec3(0, 1, -3)},                                      // none known: the tip
      {{Vec3(2, 1, -1.2f)}, Vec3(0, 1, -1)},                     // beside the second point
      {{Vec3(0, 0, 20), Vec3(0.5f, 1, -2.1f)}, Vec3(0, 1, -2)},  // the nearer of two cutters
  };
  for (const auto& c : cases)
    EXPECT_EQ(EventBursts::cut_point(braid, c.cutters), c.at);
  EXPECT_EQ(EventBursts::cut_point({}, {Vec3(1)}), Vec3(0));
}

}  // namespace
}  // namespace tr
