// The shipped title scene: it opens first, shows the game's name, starts the application and
// social services, and its start button loads the game scene; its hero is the game's own
// runner, alive in her idle sway, with her braid hanging down her back.
#include <gtest/gtest.h>

#include "app/ApplicationCore.h"
#include "app/FaceBookManager.h"
#include "platform/app/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "runner/player.h"
#include "support/test_engine.h"

namespace tr {
namespace {

EngineConfig shipped_content() {
  EngineConfig c;
  c.assets_dir = TRESSRUN_SOURCE_ASSETS;
  return c;
}

TEST(TitleScene, OpensFirstAndItsStartButtonLoadsTheGameScene) {
  test::TestEngine t(shipped_content());
  const auto errors = t.engine.load_content();
  for (const auto& e : errors)
    ADD_FAILURE() << e.to_string();
  ASSERT_TRUE(errors.empty());

  SceneManager& scenes = t.engine.scenes();
  ASSERT_GE(scenes.build_list().size(), 2u);
  EXPECT_EQ(scenes.build_list()[0], "title");
  ASSERT_TRUE(scenes.load_now(scenes.build_list()[0]));
  Scene& title = *scenes.active();

  bool named = false;
  for (Text* text : title.find_components<Text>())
    named = named || text->text() == "tressrun";
  EXPECT_TRUE(named);
  GameObject* camera = title.find_with_tag("MainCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->get_component<Camera>(), nullptr);
  EXPECT_EQ(title.find_components<ApplicationCore>().size(), 1u);
  ASSERT_EQ(title.find_components<FaceBookManager>().size(), 1u);
  EXPECT_TRUE(t.engine.social().is_initialized());

  std::vector<Button*> starts;
  for (Button* b : title.find_components<Button>())
    if (b->method == "startgame") starts.push_back(b);
  ASSERT_EQ(starts.size(), 1u);
  t.step(title, 10);
  EXPECT_TRUE(starts[0]->click());
  ASSERT_TRUE(scenes.apply_pending());
  EXPECT_EQ(scenes.active_index(), 1);
  // The social services came along, still the one copy.
  EXPECT_EQ(scenes.active()->find_components<FaceBookManager>().size(), 1u);
  t.step(*scenes.active(), 10);
}

TEST(TitleScene, TheHeroIsTheGamesRunnerMovingWhileSheWaits) {
  test::TestEngine t(shipped_content());
  for (const auto& e : t.engine.load_content())
    ADD_FAILURE() << e.to_string();
  ASSERT_TRUE(t.engine.scenes().load_now("title"));
  Scene& title = *t.engine.scenes().active();
  GameObject* runner = title.find("runner");
  ASSERT_NE(runner, nullptr);
  const player* hero = runner->get_component<player>();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->mode(), Ready);
  t.step(title, 5);
  // She turns and breathes from one moment to the next, more than the run's idle pose alone
  // would move her (a couple of centimetres).
  const auto parts = runner->get_components_in_children<MeshRenderer>();
  std::vector<Vec3> before;
  for (const MeshRenderer* p : parts)
    before.push_back(p->transform().position());
  t.step(title, 25);
  float moved = 0;
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i]->visible)
      moved = std::max(moved, distance(parts[i]->transform().position(), before[i]));
  EXPECT_GT(moved, 0.05f);
  // She stays where she stands: an idle sway, not a run.
  EXPECT_LT(distance(runner->transform().position(), Vec3(0, 0, 4)), 1e-4f);
}

}  // namespace
}  // namespace tr
