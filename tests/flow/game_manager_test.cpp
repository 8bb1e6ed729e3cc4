// The game manager's per-step watches (death, lose, win, timer, progress) and level builds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>

#include "common/saved_progress.h"
#include "common/tags.h"
#include "course/balzam.h"
#include "platform/core/log.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"
#include "support/set_field.h"

namespace tr {
namespace {

using test::GameFixture;
namespace fs = std::filesystem;

// A fresh directory for a test's save file, gone with the object.
struct SaveDir {
  // The process id keeps parallel runs apart and the test name keeps tests apart. It has to be
  // built inside a running test, because current_test_info() is null outside one.
  SaveDir()
      : dir(fs::temp_directory_path() /
            ("tressrun-gm-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // A directory left by an aborted run with the same id would otherwise make saved() report a
    // file this test never wrote.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~SaveDir() { fs::remove_all(dir); }
  fs::path file() const { return dir / "save.txt"; }
  // "IndLevel Money" as the file holds them; nullopt without a file.
  std::optional<std::pair<int, int>> saved() const {
    if (!fs::exists(file())) return std::nullopt;
    // A second store reads the file itself, so the result shows what reached the disk and not what
    // the engine's store holds in memory.
    KeyValueStore s(file());
    s.load();
    // A missing key reads as -1, which no test expects, so a half-written file fails the
    // comparison instead of passing as level 0 or no money.
    return std::pair{s.get_int("IndLevel", -1), s.get_int("Money", -1)};
  }
  fs::path dir;
};

TEST(GameManagerWatch, DeathAtExactlyZeroAndTheLoseScreenOnce) {
  GameFixture f;
  f.begin();
  test::set_field(*f.runner, "spinmode", tr::Run);
  f.anim->speed = 1;
  test::set_field(*f.roothair, "lengthcurrent", 0.0001f);  // any non-zero length lives on
  f.step(5);
  EXPECT_EQ(f.runner->mode(), tr::Run);
  GameObject& coin = f.add_coin();
  Ref<GameObject> coin_ref(&coin);
  f.gm->Money = 10;
  test::set_field(*f.roothair, "lengthcurrent", -0.02f);  // the hair clamps it to exactly 0
  int lose_shown_at = -1;
  // Only the first step with the screen up is recorded. The loop runs on past the expected 81
  // steps, so the checks after it see the settled state.
  for (int i = 1; i <= 120; ++i) {
    f.step();
    if (lose_shown_at < 0 && f.lost->active_self()) lose_shown_at = i;
  }
  EXPECT_EQ(f.runner->mode(), tr::Dead);
  EXPECT_TRUE(f.runner->dead);
  // The chain clamps in step 1 and the manager sees 0 in step 1 or 2 depending on order; the
  // screen shows 79 steps after the step that saw the death.
  EXPECT_GE(lose_shown_at, 80);
  // Seen in step 1, the death brings the screen at 1 + 79 = 80; seen in step 2, at 2 + 79 = 81.
  EXPECT_LE(lose_shown_at, 81);
  EXPECT_FALSE(coin_ref);      // flying coins go...
  EXPECT_EQ(f.gm->Money, 10);  // ...uncounted
  EXPECT_FALSE(f.level_label->game_object().active_self());
  // Hide it and keep stepping in Dead: it does not come back.
  f.lost->set_active(false);
  // A hundred steps outlast the 79-step delay, so a countdown that started over would have shown
  // the screen again by now.
  f.step(100);
  EXPECT_FALSE(f.lost->active_self());
}

TEST(GameManagerWatch, WinScreenAfterTimetonextPlusOneStepsCountingFlyingCoins) {
  // The negative wait stands for a countdown that has already run out when the click is noticed.
  for (const float wait : {50.0f, -3.0f}) {
    GameFixture f;
    f.begin();
    f.gm->timetonext = wait;
    f.gm->Money = 7;
    f.gm->CurLevelMoney = 2;
    f.add_coin();
    f.add_coin();
    f.gm->clicktonext = true;
    // A wait of 50 shows the screen in step 51. A wait of -3 shows it in step 1, as a wait of 0
    // would.
    const int expected = wait < 0 ? 1 : static_cast<int>(wait) + 1;
    int shown_at = -1;
    // The loop stops in the step that shows the screen, so the money, labels and coins below are
    // those of that very step.
    for (int i = 1; i <= 60 && shown_at < 0; ++i) {
      f.step();
      if (f.win->active_self()) shown_at = i;
    }
    EXPECT_EQ(shown_at, expected) << wait;
    EXPECT_FALSE(f.gm->clicktonext);
    // Both flying coins go into both counts: 7 + 2 = 9 in total and 2 + 2 = 4 for this level.
    EXPECT_EQ(f.gm->Money, 9);
    EXPECT_EQ(f.gm->CurLevelMoney, 4);
    EXPECT_EQ(f.coinlabel->text(), "9");
    EXPECT_EQ(f.endtext->text(), "4");
    // Counted coins must leave the scene, or a later count would add them again.
    EXPECT_TRUE(f.scene.find_all_with_tag(tags::Coin).empty());
  }
}

TEST(GameManagerWatch, ElapsedTimeLabelFormatting) {
  // The label drops the fraction of the timer, divides by ten and writes no zero tenth: 16.3
  // becomes 16 and then "1.6", 20 becomes "2", and 0.99 becomes "0".
  const struct {
    float timer;
    const char* text;
  } cases[] = {{0, "0"},       {0.99f, "0"}, {1, "0.1"},   {2.5f, "0.2"},
               {16.3f, "1.6"}, {20, "2"},    {123, "12.3"}};
  GameFixture f;
  f.begin();
  for (const auto& c : cases) {
    f.gm->timer = c.timer;  // Ready: the timer holds still while the label is written
    f.step();
    EXPECT_EQ(f.timer->text(), c.text) << c.timer;
  }
}

TEST(GameManagerWatch, TimerAndProgressAdvanceOnlyOutsideReadyAndBossStrike) {
  GameFixture f;
  f.begin();
  f.gm->Afroboss = Ref<GameObject>(f.boss);  // at z 76.5: the bar spans z -23.5 .. 76.5
  f.step(3);
  EXPECT_EQ(f.gm->timer, 0);
  // Progress is the runner's share of the 100 units from z -23.5 to 76.5, held within 0 and 1: at
  // 26.5 it is 50 / 100 = 0.5, at -30 it is 0 and at 90 it is 1.
  const struct {
    int mode;
    float z;
    bool advances;
    float progress;
  } cases[] = {{IntroSpin, 26.5f, true, 0.5f},
               {Dead, -30, true, 0},
               {Whirl, 90, true, 1},
               {BossStrike, 26.5f, false, -1},
               {Ready, 26.5f, false, -1}};
  for (const auto& c : cases) {
    test::set_field(*f.runner, "spinmode", c.mode);
    f.runner->dead = true;  // keep the death test out of this
    f.runner->transform().set_position(Vec3(0, 0, c.z));
    // The bar's own range is 0 to 1, so a -1 still there after the update proves that the manager
    // did not write it.
    f.gm->ProgressBarLine->transform().set_local_scale(Vec3(-1, 1, 1));
    const float before = f.gm->timer;
    // The manager is called alone. A whole step would also run the runner, which could change the
    // position and mode set above.
    f.gm->fixed_update();
    EXPECT_EQ(f.gm->timer > before, c.advances) << c.mode;
    if (c.advances)
      EXPECT_FLOAT_EQ(f.gm->ProgressBarLine->transform().local_scale().x, c.progress) << c.mode;
    else
      EXPECT_EQ(f.gm->ProgressBarLine->transform().local_scale().x, -1) << c.mode;
  }
}

TEST(GameManagerLevels, CreatelevelAfterALossTakesTheLevelsCoinsBackAndSaves) {
  GameFixture f;
  f.begin();
  f.gm->Money = 50;
  f.gm->CurLevelMoney = 12;
  // The mode and the flag together stand for a lost attempt. The level's 12 coins are then taken
  // out of the total: 50 - 12 = 38.
  test::set_field(*f.runner, "spinmode", tr::Dead);
  f.runner->dead = true;
  f.gm->createlevel();
  EXPECT_EQ(f.gm->Money, 38);
  EXPECT_EQ(f.coinlabel->text(), "38");
  EXPECT_EQ(f.t.engine.store().get_int("Money"), 38);
  // A loss does not advance the level, so the same index is stored and the player tries it again.
  EXPECT_EQ(f.t.engine.store().get_int("IndLevel"), 0);
  EXPECT_EQ(f.gm->CurLevelMoney, 0);
  // The runner and HUD wait for the next attempt.
  EXPECT_EQ(f.runner->mode(), tr::Ready);
  EXPECT_FALSE(f.runner->dead);
  EXPECT_FLOAT_EQ(f.runner->spinangle, 180);
  EXPECT_FLOAT_EQ(f.roothair->target_length(), 0.1f);
  EXPECT_TRUE(f.hand->active_self());
  EXPECT_FALSE(f.lost->active_self());
  // IndLevel counts from 0 and the label from 1.
  EXPECT_EQ(f.level_label->text(), "Level 1");
  EXPECT_EQ(f.gm->ProgressBarLine->transform().local_scale().x, 0);
}

TEST(GameManagerLevels, CreatelevelAfterAWinKeepsTheCoinsAndSavesTheNextLevel) {
  // With two authored levels, index 1 is still an authored one; with a single one it would be
  // assembled from road sections.
  GameFixture f(2);
  f.begin();
  f.gm->Money = 50;
  f.gm->CurLevelMoney = 12;
  // Same money as in the loss test, but the mode is not Dead, so the 12 coins stay in the total.
  test::set_field(*f.runner, "spinmode", tr::BossStrike);
  f.gm->IndLevel = 1;  // the strike advanced it
  f.gm->createlevel();
  EXPECT_EQ(f.gm->Money, 50);
  EXPECT_EQ(f.t.engine.store().get_int("Money"), 50);
  EXPECT_EQ(f.t.engine.store().get_int("IndLevel"), 1);
  EXPECT_EQ(f.level_label->text(), "Level 2");
  f.step();  // the old level goes at the end of the frame
  // The reference must still hold once the old level is destroyed, which shows that it was moved
  // to the new one.
  ASSERT_TRUE(f.gm->CurLevel);
  EXPECT_EQ(f.gm->CurLevel->name(), "authored");
}

TEST(GameManagerLevels, ThemeWalkNeverRepeatsOnConsecutiveLevelsAndIsStable) {
  GameFixture f;
  f.begin();
  std::vector<int> themes;
  for (int level = 0; level < 30; ++level) {
    f.gm->IndLevel = level;
    f.gm->createlevel();
    themes.push_back(f.gm->theme());
    // The step lets the replaced level be destroyed, so that thirty of them do not pile up in the
    // scene.
    f.step();
  }
  for (size_t i = 1; i < themes.size(); ++i)
    EXPECT_NE(themes[i], themes[i - 1]) << i;
  EXPECT_EQ(std::set<int>(themes.begin(), themes.end()).size(), 3u);
  // Going back from level 29 to 7 must give the theme seen on the way up: it depends on the level
  // index and not on what was played before.
  f.gm->IndLevel = 7;
  f.gm->createlevel();
  EXPECT_EQ(f.gm->theme(), themes[7]);
  const Material& road = *f.gm->Road;
  EXPECT_EQ(road.color(), f.gm->RoadFast->color());
  EXPECT_EQ(f.gm->Sky->get_color("_FogColor").a, 1);
}

// Names and world z of the level's direct children, in order. World z includes the level's own
// offset of -22.8, so the expected values below subtract it.
std::vector<std::pair<std::string, float>> sections_of(GameObject& level) {
  std::vector<std::pair<std::string, float>> out;
  for (Transform* c : level.transform().children())
    out.emplace_back(c->game_object().name(), c->position().z);
  return out;
}

TEST(GameManagerLevels, AssembledLevelIsReproducibleWithoutNeighbouringRepeats) {
  // One authored level, three road templates to choose from and six sections in an assembled
  // level.
  GameFixture f(1, 3, 6);
  f.begin();
  f.gm->IndLevel = 1;  // one authored level: 1 is the first assembled one
  f.gm->createlevel();
  // The names and positions are copied out here, because the objects are destroyed once the next
  // build replaces the level.
  const auto first = sections_of(*f.gm->CurLevel);
  f.step();
  f.gm->createlevel();
  const auto second = sections_of(*f.gm->CurLevel);
  EXPECT_EQ(first, second);
  ASSERT_EQ(first.size(), 8u);  // start, six sections, finish
  EXPECT_EQ(first.front().first, "start");
  EXPECT_EQ(first.back().first, "finish");
  // The sum is built up by repeated addition because the sections are compared exactly, and k *
  // 60.80658f could round differently. For k = 1 it is 119.8107, which puts the section at
  // 97.0107.
  float z = 59.00412f;
  for (int k = 0; k < 6; ++k) {
    if (k > 0) z += 60.80658f;
    EXPECT_EQ(first[1 + k].second, z - 22.8f) << k;
    // The first road section follows "start", which is not a road, so there is no neighbour to
    // compare it with.
    if (k > 0) {
      EXPECT_NE(first[1 + k].first, first[k].first) << k;
    }
  }
  // The finish is placed from the last section, not from a section after it: 363.037 + 102.071 -
  // 22.8 is about 442.308.
  EXPECT_FLOAT_EQ(first.back().second, z + 102.071f - 22.8f);
  EXPECT_FLOAT_EQ(f.gm->CurLevel->transform().position().z, -22.8f);
}

TEST(GameManagerLevels, BalmIsSharedOutToOnePointSixPerLevel) {
  GameFixture f;
  f.t.add_template("balm_level", R"({"name": "balm_level", "children": [
      {"name": "b0", "children": [{"name": "pick", "components": [{"type": "balzam"}]}]},
      {"name": "b1", "children": [{"name": "pick", "components": [{"type": "balzam"}]}]},
      {"name": "b2", "children": [{"name": "pick", "components": [{"type": "balzam"}]}]},
      {"name": "b3", "children": [{"name": "pick", "components": [{"type": "balzam"}]}]},
      {"name": "off", "active": false, "children": [{"name": "pick", "components": [{"type": "balzam", "adds": 0.7}]}]}]})");
  // The list is changed before begin(), which builds the first level from it.
  f.gm->Levels.front() = TemplateRef(f.t.engine.templates().find("balm_level"));
  f.begin();
  // The argument true collects inactive objects too, so the balm under "off" is in the list, as
  // its last entry.
  const auto balms = f.gm->CurLevel->get_components_in_children<balzam>(true);
  ASSERT_EQ(balms.size(), 5u);
  // Four active balms share 1.6, which gives 0.4 each. Counting the inactive one would give 0.32.
  for (int i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(balms[static_cast<size_t>(i)]->adds, 0.4f);
  EXPECT_FLOAT_EQ(balms[4]->adds, 0.7f);  // inactive: not counted, left at its own value
}

TEST(GameManagerLevels, ShortRoadListsDoNotHang) {
  {
    // With a single road template no section can differ from the one before it. The rule against
    // repeats has to give way, or the search for another template would never end.
    GameFixture one(0, 1, 4);
    one.begin();
    const auto s = sections_of(*one.gm->CurLevel);
    ASSERT_EQ(s.size(), 6u);
    for (int k = 1; k <= 4; ++k)
      EXPECT_EQ(s[k].first, "road0");
  }
  {
    // Without road templates only start and finish remain, and the finish stands where it would
    // after a single section.
    GameFixture none(0, 0, 4);
    none.begin();
    const auto s = sections_of(*none.gm->CurLevel);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_FLOAT_EQ(s[1].second, 59.00412f + 102.071f - 22.8f);
  }
}

TEST(GameManagerLevels, ADamagedSavedLevelIsReadAsTheFirst) {
  const struct {
    int saved;
    const char* warning;
  } cases[] = {
      {-4, "negative"}, {INT32_MIN, "negative"}, {1000001, "beyond"}, {INT32_MAX, "beyond"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    GameFixture f(2);
    // The value has to be in the store before begin(), which reads it.
    f.t.engine.store().set_int("IndLevel", c.saved);
    std::string warned;
    const auto previous =
        set_log_sink([&](LogLevel, std::string_view m) { warned += std::string(m); });
    f.begin();
    // The sink refers to this iteration's local string, so it must be taken out before that string
    // goes.
    set_log_sink(previous);
    EXPECT_EQ(f.gm->IndLevel, 0);
    EXPECT_NE(warned.find(c.warning), std::string::npos) << warned;
    EXPECT_EQ(f.level_label->text(), "Level 1");
  }
  // The highest level still believed is played as it is.
  GameFixture f(2);
  // The first refused value in the table above is just one higher, so the two tests fix the limit
  // from both sides.
  f.t.engine.store().set_int("IndLevel", 1000000);
  f.begin();
  EXPECT_EQ(f.gm->IndLevel, 1000000);
  EXPECT_EQ(f.level_label->text(), "Level 1000001");
}

// A game closed on the win screen keeps the level won and its coins: the settled state is
// saved as the win screen shows, as the level build would save it. Nothing else saves.
TEST(GameManagerSaves, TheWinScreenSavesTheSettledStateAndNothingEarlier) {
  const struct {
    const char* what;
    bool win;
    bool store_saves;
    std::optional<std::pair<int, int>> saved;  // at the screen
  } cases[] = {
      {"a win, two coins still flying", true, true, std::pair{1, 9}},
      {"a loss", false, true, std::nullopt},
      {"a win with a store that does not save", true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveDir dir;
    GameFixture f(2);
    f.t.engine.store() = KeyValueStore(dir.file());
    // The store refuses to write from here on, yet the win screen must still appear, without a
    // file and without a "saved" note.
    if (!c.store_saves) f.t.engine.store().keep_read_only("another tressrun holds the save");
    f.t.engine.enable_notes(true);
    f.begin();
    f.gm->IndLevel = 1;  // the strike advanced it
    f.gm->Money = 7;
    f.gm->CurLevelMoney = 2;
    f.add_coin();
    f.add_coin();
    if (c.win) {
      f.gm->clicktonext = true;
    } else {
      test::set_field(*f.runner, "spinmode", tr::Run);
      f.anim->speed = 1;
      // Without hair the runner dies, and that leads to the lose screen instead of the win screen.
      test::set_field(*f.roothair, "lengthcurrent", -0.02f);
    }
    GameObject* screen = c.win ? f.win : f.lost;
    bool saved_note = false;
    for (int i = 0; i < 120 && !screen->active_self(); ++i) {
      EXPECT_FALSE(dir.saved()) << "saved " << i << " steps before the screen";
      // Emptying the notes before each step leaves just those of the last step, the one that shows
      // the screen.
      f.t.engine.take_notes();
      f.step();
    }
    ASSERT_TRUE(screen->active_self());
    for (const std::string& note : f.t.engine.take_notes())
      saved_note = saved_note || note == "saved";
    EXPECT_EQ(dir.saved(), c.saved);
    EXPECT_EQ(saved_note, c.saved.has_value());
    // After a loss createlevel() takes the level's coins back and stores the result, so the
    // repeated save is compared for a saved win alone.
    if (!c.saved || !c.store_saves) continue;
    // NEXT saves the same state again: the same keys and meanings.
    f.gm->createlevel();
    EXPECT_EQ(dir.saved(), c.saved);
  }
}

// Play stops counting where reading stops believing: a total or level the game saves is read
// back unchanged at the next start, with no warning.
TEST(GameManagerSaves, WhatPlayCountsToIsWhatTheNextStartReads) {
  const struct {
    const char* what;
    int level, money;  // at the start of the level
    int coins;         // counted during it
    int saved_level, saved_money;
  } cases[] = {
      {"an ordinary level", 3, 120, 38, 4, 158},
      {"coins past the most a total holds", 3, kMostMoney - 10, 38, 4, kMostMoney},
      {"a total already full", 3, kMostMoney, 5, 4, kMostMoney},
      {"the strike into the last level", kMostLevel - 1, 0, 1, kMostLevel, 1},
      {"a win on the last level", kMostLevel, 0, 1, kMostLevel, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveDir dir;
    {
      KeyValueStore start(dir.file());
      start.set_int("IndLevel", c.level);
      start.set_int("Money", c.money);
      ASSERT_TRUE(start.save());
    }
    {
      GameFixture f(2);
      f.t.engine.store() = KeyValueStore(dir.file());
      f.t.engine.store().load();
      f.begin();
      ASSERT_EQ(f.gm->IndLevel, c.level);
      ASSERT_EQ(f.gm->Money, c.money);
      for (int i = 0; i < c.coins; ++i)
        f.counter->addcoin();
      // The level's count must leave out the coins the full total refused: 10 of 38 in the second
      // case. Otherwise a loss would take back more than was added.
      EXPECT_EQ(f.gm->CurLevelMoney, c.saved_money - c.money) << "only counted coins";
      // The other tests set the advanced level by hand; here the strike has to advance it, and
      // stop at kMostLevel.
      test::set_field(*f.runner, "spinmode", tr::BossStrike);
      f.step();
      f.gm->clicktonext = true;
      // No wait means that the very next step shows the screen and saves.
      f.gm->timetonext = 0;
      f.step();
      ASSERT_TRUE(f.win->active_self());
    }
    EXPECT_EQ(dir.saved(), (std::pair{c.saved_level, c.saved_money}));
    // The capture starts before the second game does, so that a warning given while the save is
    // read is caught.
    test::LogCapture log;
    GameFixture next(2);
    next.t.engine.store() = KeyValueStore(dir.file());
    next.t.engine.store().load();
    next.begin();
    EXPECT_EQ(next.gm->IndLevel, c.saved_level);
    EXPECT_EQ(next.gm->Money, c.saved_money);
    // The message after << is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
  }
}

}  // namespace
}  // namespace tr
