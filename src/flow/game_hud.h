// GameHud: the head-up display and the end screens, as the game manager's fields name their
// pieces: the level label, the progress bar, the elapsed time, the coin counter, the tutorial
// hand and arrow, and the win and lose screens. It shows what the game manager tells it and
// holds nothing of its own.
#pragma once

namespace tr {

class GameManager;

class GameHud {
 public:
  explicit GameHud(const GameManager& pieces) : pieces_(pieces) {}

  // Hides the level label, the progress bar and the coin counter (under an end screen).
  void hide();
  // The first press hides the tutorial hand and arrow.
  void hide_tutorial();
  void show_progress(float share);
  // The elapsed time in tenths of `timer`'s whole part, as the shortest number text.
  void show_elapsed(float timer);
  void show_level_number(int level);
  void show_coins(int total);
  void show_win_screen();
  // The win screen's count of the level's coins.
  void show_level_coins(int coins);
  void show_lose_screen();
  // Everything back for the next attempt: tutorial, bar (empty) and counter shown, the end
  // screens hidden, the level label showing `level`.
  void show_for_next_attempt(int level);

 private:
  const GameManager& pieces_;
};

}  // namespace tr
