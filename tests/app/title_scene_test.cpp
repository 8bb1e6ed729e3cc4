// The shipped title scene: it opens first, shows the game's name, starts the application and
// social services, and its start button loads the game scene.
#include <gtest/gtest.h>

#include "app/ApplicationCore.h"
#include "app/FaceBookManager.h"
#include "platform/app/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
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

}  // namespace
}  // namespace tr
