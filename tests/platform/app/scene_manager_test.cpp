// Scene loads by index and by name, deferred to the end of the frame, with survivors.
#include "platform/app/scene_manager.h"

#include <gtest/gtest.h>

#include "platform/scene/spinner.h"
#include "support/test_engine.h"

namespace tr {
namespace {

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

}  // namespace
}  // namespace tr
