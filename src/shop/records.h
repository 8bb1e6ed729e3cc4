// The player's records, kept in the key-value store: "BestLanding" (the best landing multiplier,
// in tenths), "BestLevelCoins" (the most coins won in one level), "CoinsEarned" and
// "LevelsCleared". A save from before the records were kept has earned the coins it holds and
// cleared the levels before the one it plays; those stand in until the first win or purchase
// writes the keys.
#pragma once

#include <string>
#include <vector>

namespace tr {

class KeyValueStore;

struct Records {
  int best_landing_tenths = 0;  // 0: no landing yet
  int best_level_coins = 0;
  int coins_earned = 0;
  int levels_cleared = 0;
};

// A level just won, as the game manager holds it when the win screen shows.
struct WonLevel {
  int coins = 0;       // the level's coins, already counted into `money`
  float landing = 0;   // the multiplier of the step the boss landed on; 0 if none
  int money = 0;       // the coin total
  int next_level = 0;  // the level number the win advanced to
};

struct NewBests {
  bool landing = false;
  bool coins = false;
};

const std::vector<std::string>& record_keys();
Records read_records(const KeyValueStore& store);
// Writes the records an old save implies, so that spending its coins leaves "CoinsEarned" alone.
void settle_records(KeyValueStore& store);
// Counts a won level into the store's records, without saving, and says which bests it beat.
NewBests record_win(KeyValueStore& store, const WonLevel& won);
// A landing multiplier in whole tenths (4.7 -> 47); 0 for none (0, negative or not finite).
int landing_tenths(float landing);
// "4.7" for 47 tenths.
std::string multiplier_text(int tenths);

}  // namespace tr
