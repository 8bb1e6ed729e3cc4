// The records a won level leaves in the store, and what the win screen and the title say of them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/kv_store.h"
#include "platform/ui/text.h"
#include "shop/records.h"
#include "shop/title_records.h"
#include "shop/win_records.h"
#include "support/game_fixture.h"

namespace tr {
namespace {

TEST(Records, AWinRaisesTheBestsItBeatsAndCountsItsCoinsAndTheLevel) {
  KeyValueStore store;
  store.set_int("BestLanding", 32);
  store.set_int("BestLevelCoins", 40);
  store.set_int("CoinsEarned", 300);
  store.set_int("LevelsCleared", 9);
  struct Case {
    int coins;
    float landing;
    bool new_landing, new_coins;
    int best_landing, best_coins;
  } cases[] = {
      {38, 4.7f, true, false, 47, 40},
      {41, 4.7f, false, true, 47, 41},   // equal to the best is no new best
      {10, 0.0f, false, false, 47, 41},  // a win without a landing keeps the best landing
      {50, 5.0f, true, true, 50, 50},
      {0, std::numeric_limits<float>::quiet_NaN(), false, false, 50, 50},
  };
  int earned = 300, cleared = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coins << " coins, landing " << c.landing);
    const NewBests beat = record_win(store, {c.coins, c.landing, 1000, 10});
    EXPECT_EQ(beat.landing, c.new_landing);
    EXPECT_EQ(beat.coins, c.new_coins);
    earned += c.coins;
    ++cleared;
    const Records r = read_records(store);
    EXPECT_EQ(r.best_landing_tenths, c.best_landing);
    EXPECT_EQ(r.best_level_coins, c.best_coins);
    EXPECT_EQ(r.coins_earned, earned);
    EXPECT_EQ(r.levels_cleared, cleared);
  }
}

TEST(Records, TheFirstWinOfAnOldSaveStartsFromTheGamesOwnCounters) {
  // The store holds the save from before the level; the game manager holds the level's coins in
  // its total and the level number it advanced to.
  KeyValueStore store;
  store.set_int("Money", 200);
  store.set_int("IndLevel", 11);
  const NewBests beat = record_win(store, {25, 2.1f, 225, 12});
  EXPECT_TRUE(beat.landing);
  EXPECT_TRUE(beat.coins);
  const Records r = read_records(store);
  EXPECT_EQ(r.coins_earned, 225);
  EXPECT_EQ(r.levels_cleared, 12);
}

TEST(Records, SumsSaturateRatherThanWrap) {
  KeyValueStore store;
  store.set_int("CoinsEarned", std::numeric_limits<int>::max() - 3);
  record_win(store, {10, 1.0f, 10, 1});
  EXPECT_EQ(read_records(store).coins_earned, std::numeric_limits<int>::max());
}

TEST(Records, MultipliersInTenths) {
  EXPECT_EQ(landing_tenths(4.7f), 47);
  EXPECT_EQ(landing_tenths(1.0f + 0.1f * 2), 12);  // a step's multiplier, stored a little above
  EXPECT_EQ(landing_tenths(0), 0);
  EXPECT_EQ(landing_tenths(-2), 0);
  EXPECT_EQ(landing_tenths(std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(multiplier_text(47), "4.7");
  EXPECT_EQ(multiplier_text(50), "5.0");
}

// The win screen as the game manager shows it: the records are taken in and said, and the game
// manager's next save keeps them with the level.
class WinScreenRecords : public ::testing::Test {
 protected:
  WinScreenRecords() {
    GameObject& win = *f.win;
    records = &win.add_component<WinRecords>();
    landing = &f.scene.create_object("best_landing", &win.transform()).add_component<Text>();
    coins = &f.scene.create_object("best_coins", &win.transform()).add_component<Text>();
    records->LandingLabel = Ref<Text>(landing);
    records->CoinsLabel = Ref<Text>(coins);
    f.gm->Records = Ref<WinRecords>(records);
    f.begin();
  }
  void win_level(int coins_won, float landed) {
    f.win->set_active(false);
    f.gm->timetonext = 2;
    f.gm->CurLevelMoney = coins_won;
    f.gm->Money += coins_won;
    f.gm->IndLevel += 1;  // the strike advanced it
    f.gm->landedcoof = landed;
    f.gm->clicktonext = true;
    for (int i = 0; i < 10 && !f.win->active_self(); ++i)
      f.step();
    ASSERT_TRUE(f.win->active_self());
  }

  test::GameFixture f;
  WinRecords* records = nullptr;
  Text* landing = nullptr;
  Text* coins = nullptr;
};

TEST_F(WinScreenRecords, SaysNewBestsAndHowTheLevelStandsAgainstThem) {
  win_level(38, 4.7f);
  EXPECT_EQ(landing->text(), "\u00d74.7 landing  NEW BEST!");
  EXPECT_EQ(coins->text(), "38 coins  NEW BEST!");
  EXPECT_EQ(landing->color, records->BestColor);
  EXPECT_EQ(f.gm->landedcoof, 0);  // taken: a win without a landing does not reuse it

  win_level(20, 4.8f);
  EXPECT_EQ(landing->text(), "\u00d74.8 landing  NEW BEST!");
  EXPECT_EQ(coins->text(), "20 coins  best 38");
  EXPECT_EQ(coins->color, records->PlainColor);

  win_level(12, 2.1f);
  EXPECT_EQ(landing->text(), "\u00d72.1 landing  best \u00d74.8");
  const Records r = read_records(f.t.engine.store());
  EXPECT_EQ(r.coins_earned, 70);
  EXPECT_EQ(r.levels_cleared, 3);

  // The level build saves them beside the level and the coins.
  f.gm->createlevel();
  EXPECT_EQ(f.t.engine.store().get_int("LevelsCleared"), 3);
  EXPECT_EQ(f.t.engine.store().get_int("IndLevel"), 3);
}

}  // namespace
}  // namespace tr
