// The HUD's callouts: each event the game notes shows its label, a trimmer's stream of shaves
// does not flood the screen, and labels leave once their life is over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Callouts.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace tr {
namespace {

std::vector<std::string> labels(GameObject& holder) {
  std::vector<std::string> out;
  for (Transform* c : holder.transform().children())
    if (const Text* t = c->game_object().get_component<Text>()) out.push_back(t->text());
  return out;
}

TEST(Callouts, EachEventShowsItsLabelAndLabelsLeave) {
  test::TestEngine t(test::game_content());
  for (const auto& e : t.engine.load_content())
    ADD_FAILURE() << e.to_string();
  Scene scene(t.engine);
  GameObject* hud = scene.instantiate(*t.engine.templates().find("ui/hud"));
  ASSERT_NE(hud, nullptr);
  GameObject& holder = hud->transform().find("callouts")->game_object();
  t.step(scene);

  const struct {
    const char* note;
    std::vector<std::string> shown;
  } cases[] = {
      {"balm", {"+"}},           {"cut", {"-"}},
      {"stickman_down", {"+1"}}, {"boss_land:4.7", {"x4.7"}},
      {"boss_land:", {}},        {"coin_counted", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    t.engine.note(c.note);
    t.step(scene);
    EXPECT_EQ(labels(holder), c.shown);
    t.step(scene, 150);  // three seconds: longer than any label lives
    EXPECT_TRUE(labels(holder).empty());
  }

  // A trimmer shaves every step; half a second of it shows two or three labels, not 25.
  for (int i = 0; i < 25; ++i) {
    t.engine.note("shave");
    t.step(scene);
  }
  const size_t shown = labels(holder).size();
  EXPECT_GE(shown, 2u);
  EXPECT_LE(shown, 3u);
}

}  // namespace
}  // namespace tr
