// The game's vibrations: a cut, a knock-down and the boss's landing buzz, nothing else does, the
// title's switch silences them, and a run of knock-downs does not become one long hum.
#include <gtest/gtest.h>

#include <string>

#include "app/game_haptics.h"
#include "app/sound_settings.h"
#include "support/test_engine.h"

namespace tr {
namespace {

class GameHaptics : public ::testing::Test {
 protected:
  GameHaptics() { install_game_haptics(t.engine); }
  // Lets the last buzz end: the game clock moves on by a second.
  void later() { t.engine.time().time += 1; }
  int buzzes() { return t.engine.services().vibrations(); }
  test::TestEngine t;
};

TEST_F(GameHaptics, TheThreeEventsBuzzAndNothingElseDoes) {
  struct Case {
    const char* note;
    int ms;  // 0: no buzz
  } cases[] = {
      {"cut", 40},        {"stickman_down", 20}, {"afroman_down", 20}, {"boss_land:4.7", 90},
      {"boss_land:", 90}, {"shave", 0},          {"balm", 0},          {"coin_counted", 0},
      {"boss_launch", 0}, {"saved", 0},          {"level_built:3", 0}, {"boss_landing", 0},
  };
  for (const Case& c : cases) {
    later();
    const int before = buzzes();
    t.engine.note(c.note);
    EXPECT_EQ(buzzes() - before, c.ms ? 1 : 0) << c.note;
    if (c.ms) {
      EXPECT_EQ(t.engine.services().last_vibration_ms(), c.ms) << c.note;
    }
  }
}

TEST_F(GameHaptics, TheTitlesSwitchSilencesThemAndIsKeptBesideTheSound) {
  SoundChoice off;
  off.haptics = false;
  write_sound_settings(t.engine.store(), off);
  EXPECT_EQ(t.engine.store().get_int("Haptics", 1), 0);
  EXPECT_TRUE(read_sound_settings(t.engine.store()).effects);
  for (const char* note : {"cut", "stickman_down", "boss_land:4.7"}) {
    later();
    t.engine.note(note);
  }
  EXPECT_EQ(buzzes(), 0);
  write_sound_settings(t.engine.store(), SoundChoice{});
  later();
  t.engine.note("cut");
  EXPECT_EQ(buzzes(), 1);
}

TEST_F(GameHaptics, ABuzzGoingOnIsOnlyOutdoneByALongerOne) {
  t.engine.note("stickman_down");
  t.engine.note("stickman_down");  // the same step: still the first buzz
  t.engine.time().time += 0.01;    // half-way through it
  t.engine.note("afroman_down");
  EXPECT_EQ(buzzes(), 1);
  t.engine.note("cut");  // longer: it takes over
  EXPECT_EQ(buzzes(), 2);
  EXPECT_EQ(t.engine.services().last_vibration_ms(), 40);
  t.engine.time().time += 0.05;  // the cut's buzz is over
  t.engine.note("stickman_down");
  EXPECT_EQ(buzzes(), 3);
}

}  // namespace
}  // namespace tr
