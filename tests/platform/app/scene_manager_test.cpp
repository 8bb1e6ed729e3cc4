// Scene loads by index and by name, deferred to the end of the frame, with survivors; booting
// into a later scene through scene 0.
#include "platform/app/scene_manager.h"

#include <gtest/gtest.h>

#include "platform/scene/spinner.h"
#include "support/test_engine.h"

namespace tr {
namespace {

// Keeps its object over every load, as an app's bootstrap object does, and counts its moments.
class Keeper : public Component {
 public:
  void awake() override {
    ++awakes;
    engine().scenes().keep_on_load(game_object());
  }
  void start() override { ++starts; }
  int awakes = 0;
  int starts = 0;
};

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    for (const char* name : {"title", "game"}) {
      const std::string json = std::string(R"({"objects": [{"name": ")") + name +
                               R"(", "components": [{"type": "Spinner"}]}]})";
      EXPECT_TRUE(t.engine.templates().add_text(name, json, true).empty());
    }
    t.engine.scenes().set_build_list({"title", "game"});
  }
  test::TestEngine t;
};

TEST_F(SceneManagerTest, LoadsAreDeferredAndSurvivorsMoveAcross) {
  SceneManager& scenes = t.engine.scenes();
  ASSERT_TRUE(scenes.load_now("title"));
  EXPECT_EQ(scenes.active_index(), 0);
  Scene* title = scenes.active();
  GameObject& keeper = title->create_object("services");
  auto& spinner = keeper.add_component<Spinner>();
  Ref<Spinner> kept(&spinner);
  scenes.keep_on_load(keeper);

  EXPECT_TRUE(scenes.load(1));
  EXPECT_EQ(scenes.active(), title);  // nothing happens until the loop applies it
  EXPECT_TRUE(scenes.apply_pending());
  EXPECT_EQ(scenes.active_name(), "game");
  ASSERT_TRUE(kept);
  EXPECT_EQ(&kept->scene(), scenes.active());
  EXPECT_TRUE(kept->is_active_and_enabled());
  EXPECT_NE(scenes.active()->find("game"), nullptr);
  EXPECT_NE(scenes.active()->find("services"), nullptr);
  t.step(*scenes.active(), 2);  // the survivor keeps running in its new scene

  EXPECT_FALSE(scenes.load(5));
  EXPECT_FALSE(scenes.load("nowhere"));
  EXPECT_FALSE(scenes.apply_pending());
}

TEST(SceneManagerBoot, PassesThroughSceneZeroKeepingWhatItKeeps) {
  const struct {
    const char* target;
    bool ok;
    std::vector<std::string> roots;  // of the scene left active, survivors first
  } cases[] = {
      {"game", true, {"keeper", "road"}},
      {"title", true, {"keeper", "scenery"}},
      {"nowhere", false, {"keeper", "scenery"}},  // scene 0 was opened; the target was not
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    test::TestEngine t;
    t.engine.registry().add<Keeper>("Keeper");
    EXPECT_TRUE(t.engine.templates()
                    .add_text("title", R"({"objects": [{"name": "keeper",
                        "components": [{"type": "Keeper"}]}, {"name": "scenery"}]})",
                              true)
                    .empty());
    EXPECT_TRUE(
        t.engine.templates().add_text("game", R"({"objects": [{"name": "road"}]})", true).empty());
    t.engine.scenes().set_build_list({"title", "game"});

    EXPECT_EQ(t.engine.scenes().boot(c.target), c.ok);
    Scene& scene = *t.engine.scenes().active();
    std::vector<std::string> roots;
    for (const Transform* root : scene.roots())
      roots.push_back(root->game_object().name());
    EXPECT_EQ(roots, c.roots);
    const std::vector<Keeper*> keepers = scene.find_components<Keeper>();
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0]->awakes, 1);
    // Scene 0 never ran a frame: the survivor starts in the scene it was carried into.
    EXPECT_EQ(keepers[0]->starts, 0);
    t.step(scene, 1);
    EXPECT_EQ(keepers[0]->starts, 1);
  }
}

}  // namespace
}  // namespace tr
