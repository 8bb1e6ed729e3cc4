#include "flow/saved_session.h"

#include <string>

#include "common/saved_progress.h"
#include "platform/core/kv_store.h"
#include "platform/core/log.h"

namespace tr {

int SavedSession::read_level() const {
  const int level = store_.get_int("IndLevel", 0);
  // A negative level, or one past what the game counts to, is a damaged save: play from the
  // first level.
  if (level < 0 || level > kMostLevel) {
    log_warning("the saved level number " + std::to_string(level) +
                (level < 0 ? " is negative" : " is beyond any level played") +
                "; starting at level 1");
    return 0;
  }
  return level;
}

int SavedSession::read_coins() const {
  const int coins = store_.get_int("Money", 0);
  // No coin total is negative or beyond what the game counts to.
  if (coins < 0 || coins > kMostMoney) {
    const int safe = coins < 0 ? 0 : kMostMoney;
    log_warning("the saved coin total " + std::to_string(coins) + " is " +
                (coins < 0 ? "negative" : "beyond any total played") + "; it is read as " +
                std::to_string(safe));
    return safe;
  }
  return coins;
}

bool SavedSession::save(int coins, int level) {
  store_.set_int("Money", coins);
  store_.set_int("IndLevel", level);
  return store_.save();
}

}  // namespace tr
