// The title's shop, tapped as a player taps it: cards for every look, the tapped look shown on
// the title's runner, buying and wearing through the store's file, a refusal that says what is
// missing, and the worn looks on the game's runner. Also the title's line of records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/scene_manager.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "runner/braid.h"
#include "shop/look_card.h"
#include "shop/shop_screen.h"
#include "support/test_engine.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

class ShopTest : public ::testing::Test {
 protected:
  ShopTest()
      : dir_(fs::temp_directory_path() /
             ("tressrun-shop-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ShopTest() override { fs::remove_all(dir_); }

  void write_save(const std::string& body) {
    std::ofstream(dir_ / "save.txt") << "# tressrun save v1\n" << body << "# end\n";
  }
  std::string save_text() const {
    std::ifstream in(dir_ / "save.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A fresh start of the game on the title.
  Scene& launch() {
    EngineConfig c = test::game_content();
    c.data_dir = dir_;
    t_ = std::make_unique<test::TestEngine>(c);
    EXPECT_TRUE(t_->engine.load_content().empty());
    EXPECT_TRUE(t_->engine.scenes().load_now("title"));
    Scene& title = *t_->engine.scenes().active();
    t_->step(title, 2);
    return title;
  }
  // A finger down and up on the named button's centre, then a step.
  void tap(Scene& scene, const std::string& name) {
    const auto centre = find_button_center(scene, name);
    ASSERT_TRUE(centre) << "no button " << name << " to tap";
    ui_touch(scene, {TouchEvent::down, *centre});
    ui_touch(scene, {TouchEvent::up, *centre});
    t_->step(scene, 1);
  }
  ColorRGBA material(const char* name) { return t_->engine.materials().find(name)->color(); }
  std::string text_of(Scene& scene, const char* path) {
    GameObject* o = scene.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->get_component<Text>()->text() : "";
  }
  static ShopScreen& shop(Scene& title) { return *title.find_components<ShopScreen>().front(); }

  fs::path dir_;
  std::unique_ptr<test::TestEngine> t_;
};

const ColorRGBA kBerry{0.93f, 0.12f, 0.55f, 1};
const ColorRGBA kCopper{0.9f, 0.4f, 0.1f, 1};

TEST_F(ShopTest, ItsCardsShowEachLookOnTheRunnerAndLeavingPutsTheWornOnesBack) {
  write_save("IndLevel 2\nMoney 100\n");
  Scene& title = launch();
  GameObject* panel = title.find("ui/shop");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->active_self());
  tap(title, "LooksButton");
  EXPECT_TRUE(panel->active_self());
  EXPECT_FALSE(title.find("ui/start")->active_self());
  EXPECT_EQ(text_of(title, "ui/coins/label"), "100");

  // A card for every look, those of the open tab on show.
  const auto cards = title.find_components<LookCard>(true);
  EXPECT_EQ(cards.size(), 15u);
  int shown = 0;
  for (const LookCard* card : cards) {
    EXPECT_EQ(card->game_object().name(), "look_" + card->look_id());
    shown += card->game_object().active_self();
  }
  EXPECT_EQ(shown, 5);

  tap(title, "look_hair_copper");
  EXPECT_EQ(material("runner_hair"), kCopper);
  EXPECT_EQ(shop(title).action_text(), "BUY FOR 60");
  tap(title, "TabBraid");
  EXPECT_EQ(material("runner_hair"), kBerry);  // a tab shows the worn look of its kind
  tap(title, "look_braid_ribbon");
  braid& title_braid = *title.find("runner/hair")->get_component<braid>();
  EXPECT_FLOAT_EQ(title_braid.width, 0.52f);
  EXPECT_FLOAT_EQ(title_braid.depth, 0.08f);

  tap(title, "ShopBack");
  EXPECT_FALSE(panel->active_self());
  EXPECT_TRUE(title.find("ui/start")->active_self());
  EXPECT_FLOAT_EQ(title_braid.width, 0.34f);
  EXPECT_EQ(material("runner_hair"), kBerry);
  EXPECT_EQ(save_text(), "# tressrun save v1\nIndLevel 2\nMoney 100\n# end\n");  // looking is free
}

TEST_F(ShopTest, BuyingTakesTheCoinsTooFewAreRefusedOnTheButtonAndTheGameWearsWhatWasBought) {
  write_save("IndLevel 2\nMoney 100\n");
  {
    Scene& title = launch();
    tap(title, "LooksButton");
    tap(title, "look_hair_copper");
    tap(title, "ShopAct");
    EXPECT_EQ(shop(title).action_text(), "WEARING \u2713");
    EXPECT_EQ(text_of(title, "ui/coins/label"), "40");
    EXPECT_EQ(text_of(title, "ui/shop/cards/look_hair_copper/status"), "WORN \u2713");
    EXPECT_EQ(text_of(title, "ui/shop/cards/look_hair_berry/status"), "OWNED");

    tap(title, "look_hair_raven");
    EXPECT_EQ(shop(title).action_text(), "BUY FOR 190");
    const std::string before = save_text();
    tap(title, "ShopAct");
    EXPECT_EQ(shop(title).action_text(), "NEED 150 MORE COINS");
    EXPECT_EQ(save_text(), before);
    EXPECT_EQ(text_of(title, "ui/coins/label"), "40");
    EXPECT_EQ(text_of(title, "ui/shop/cards/look_hair_raven/status"), "190");

    tap(title, "ShopBack");
    EXPECT_EQ(material("runner_hair"), kCopper);  // what is worn now
  }
  // Another start: the purchase was saved, and the game's runner wears it.
  Scene& title = launch();
  EXPECT_EQ(material("runner_hair"), kCopper);
  EXPECT_EQ(text_of(title, "ui/coins/label"), "40");
  ASSERT_TRUE(t_->engine.scenes().load_now("game"));
  Scene& game = *t_->engine.scenes().active();
  t_->step(game, 2);
  EXPECT_EQ(material("runner_hair"), kCopper);
  EXPECT_FLOAT_EQ(game.find("runner/hair")->get_component<braid>()->width, 0.34f);
}

TEST_F(ShopTest, TheTitleSaysTheLevelTheLevelsClearedTheCoinsEarnedAndTheBests) {
  struct Case {
    std::string save;
    std::string progress;
    bool bests_shown;
    std::string bests;
  } cases[] = {
      {"IndLevel 30\nMoney 500\nBestLanding 47\nBestLevelCoins 73\nCoinsEarned 1200\n"
       "LevelsCleared 30\n",
       "Level 31 \u00b7 30 cleared \u00b7 1200 coins earned", true,
       "best landing \u00d74.7 \u00b7 best level 73 coins"},
      // From before the records: what it holds was earned, the levels before it cleared.
      {"IndLevel 5\nMoney 90\n", "Level 6 \u00b7 5 cleared \u00b7 90 coins earned", false, ""},
      {"", "Level 1 \u00b7 0 cleared \u00b7 0 coins earned", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save);
    write_save(c.save);
    Scene& title = launch();
    EXPECT_EQ(text_of(title, "ui/progress"), c.progress);
    EXPECT_EQ(title.find("ui/bests")->active_self(), c.bests_shown);
    if (c.bests_shown) {
      EXPECT_EQ(text_of(title, "ui/bests"), c.bests);
    }
  }
}

}  // namespace
}  // namespace tr
