#include "shop/records.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/kv_store.h"

namespace tr {

namespace {

constexpr const char* kBestLanding = "BestLanding";
constexpr const char* kBestLevelCoins = "BestLevelCoins";
constexpr const char* kCoinsEarned = "CoinsEarned";
constexpr const char* kLevelsCleared = "LevelsCleared";

// Adds in long long, so INT_MAX + 1 stays at INT_MAX instead of overflowing.
int saturating_add(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

}  // namespace

const std::vector<std::string>& record_keys() {
  static const std::vector<std::string> keys = {kBestLanding, kBestLevelCoins, kCoinsEarned,
                                                kLevelsCleared};
  return keys;
}

Records read_records(const KeyValueStore& store) {
  Records r;
  r.best_landing_tenths = std::max(0, store.get_int(kBestLanding, 0));
  r.best_level_coins = std::max(0, store.get_int(kBestLevelCoins, 0));
  // The older counter is only the default: with no "CoinsEarned" and "Money" at 250 this reads
  // 250.
  r.coins_earned = std::max(0, store.get_int(kCoinsEarned, store.get_int("Money", 0)));
  r.levels_cleared = std::max(0, store.get_int(kLevelsCleared, store.get_int("IndLevel", 0)));
  return r;
}

void settle_records(KeyValueStore& store) {
  const Records r = read_records(store);
  store.set_int(kBestLanding, r.best_landing_tenths);
  store.set_int(kBestLevelCoins, r.best_level_coins);
  store.set_int(kCoinsEarned, r.coins_earned);
  store.set_int(kLevelsCleared, r.levels_cleared);
}

NewBests record_win(KeyValueStore& store, const WonLevel& won) {
  Records r = read_records(store);
  // An old save's stand-ins come from the game's own counters, which the store may not hold yet:
  // everything before this level was earned and cleared.
  const int coins = std::max(0, won.coins);
  if (!store.has(kCoinsEarned)) r.coins_earned = std::max(0, won.money - coins);
  if (!store.has(kLevelsCleared)) r.levels_cleared = std::max(0, won.next_level - 1);
  const int tenths = landing_tenths(won.landing);
  NewBests beat;
  // Strictly greater, so equalling a best is not a new one. Compared before the stores below
  // overwrite the old values.
  beat.landing = tenths > r.best_landing_tenths;
  beat.coins = coins > r.best_level_coins;
  store.set_int(kBestLanding, std::max(r.best_landing_tenths, tenths));
  store.set_int(kBestLevelCoins, std::max(r.best_level_coins, coins));
  store.set_int(kCoinsEarned, saturating_add(r.coins_earned, coins));
  store.set_int(kLevelsCleared, saturating_add(r.levels_cleared, 1));
  return beat;
}

int landing_tenths(float landing) {
  // Anything above 1000 also counts as no landing, which keeps the result within 10000.
  if (!std::isfinite(landing) || landing <= 0 || landing > 1000) return 0;
  // Rounds, so a product just short of 47 still gives 47.
  return static_cast<int>(std::lround(landing * 10));
}

// Expects 0 or more; 40 gives "4.0".
std::string multiplier_text(int tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace tr
