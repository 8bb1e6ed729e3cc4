/*
 * Writes the game manager's state into the scene pieces that its fields point at. Each method
 * looks the references up again when called and skips a piece that is not set, so a scene may lack
 * parts of the display. Texts, bar scale and visibility live in the pieces themselves, which is
 * why show_for_next_attempt has to undo what hide, hide_tutorial and the end screens changed.
 */
#include "flow/game_hud.h"

#include <cmath>
#include <string>

#include "crowd/CoinManager.h"
#include "flow/GameManager.h"
#include "platform/core/number_text.h"
#include "platform/ui/text.h"

namespace tr {

namespace {

// Shortest text that reads back as the same float: 1.6 shows as "1.6", 2 as "2".
std::string float_text(float value) {
  const std::string text = shortest_text(value);
  return text.empty() ? std::string("0") : text;
}

void set_active(const Ref<GameObject>& object, bool active) {
  if (object) object->set_active(active);
}

}  // namespace

void GameHud::hide() {
  const GameManager& p = pieces_;
  if (p.LevelLabel) p.LevelLabel->game_object().set_active(false);
  for (const Ref<GameObject>* o : {&p.ProgressBarBack, &p.ProgressBarForward, &p.ProgressBarLine,
                                   &p.CoinImage, &p.CoinLabel, &p.CoinBack})
    set_active(*o, false);
}

void GameHud::hide_tutorial() {
  set_active(pieces_.CanvasHand, false);
  set_active(pieces_.CanvasArrow, false);
}

void GameHud::show_progress(float share) {
  // Only x is scaled: 0 empties the bar and 1 is full scale. The share is not clamped here.
  if (pieces_.ProgressBarLine)
    pieces_.ProgressBarLine->transform().set_local_scale(Vec3(share, 1, 1));
}

void GameHud::show_elapsed(float timer) {
  // A timer of 16.7 is floored to 16 and shows as "1.6"; 20 shows as "2".
  if (pieces_.Timer) pieces_.Timer->set_text(float_text(std::floor(timer) / 10.0f));
}

void GameHud::show_level_number(int level) {
  // Levels count from 0 inside the game, so level 0 reads "Level 1".
  if (pieces_.LevelLabel) pieces_.LevelLabel->set_text("Level " + std::to_string(level + 1));
}

void GameHud::show_coins(int total) {
  if (pieces_.CM && pieces_.CM->coinlabel) pieces_.CM->coinlabel->set_text(std::to_string(total));
}

void GameHud::show_win_screen() {
  for (const auto& o : pieces_.Win)
    set_active(o, true);
}

void GameHud::show_level_coins(int coins) {
  if (pieces_.endtext) pieces_.endtext->set_text(std::to_string(coins));
}

void GameHud::show_lose_screen() {
  for (const auto& o : pieces_.Lost)
    set_active(o, true);
}

void GameHud::show_for_next_attempt(int level) {
  const GameManager& p = pieces_;
  for (const Ref<GameObject>* o :
       {&p.CanvasHand, &p.CanvasArrow, &p.ProgressBarBack, &p.ProgressBarForward,
        &p.ProgressBarLine, &p.CoinImage, &p.CoinLabel, &p.CoinBack})
    set_active(*o, true);
  for (const auto& o : p.Win)
    set_active(o, false);
  for (const auto& o : p.Lost)
    set_active(o, false);
  show_progress(0);
  if (p.LevelLabel) {
    p.LevelLabel->game_object().set_active(true);
    show_level_number(level);
  }
}

}  // namespace tr
