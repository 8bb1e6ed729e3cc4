#include "crowd/CoinManager.h"

#include <string>

#include "common/saved_progress.h"
#include "flow/GameManager.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text.h"

namespace tr {

void CoinManager::visit_fields(FieldVisitor& v) {
  v.field("GM", GM);
  v.field("coinlabel", coinlabel);
  v.field("Image", Image);
}

void CoinManager::start() {
  // The scene sets these on the counter's template; without them it counts nothing.
  if (!GM || !coinlabel || !Image) {
    log_error("the coin counter " + game_object().name() + " lacks" + (GM ? "" : " GM") +
              (coinlabel ? "" : " coinlabel") + (Image ? "" : " Image") + "; it is switched off");
    set_enabled(false);
    return;
  }
  GM->Money = engine().store().get_int("Money", 0);
  // A damaged save: no coin total is negative or beyond what the game counts to.
  if (GM->Money < 0 || GM->Money > kMostMoney) {
    const int safe = GM->Money < 0 ? 0 : kMostMoney;
    log_warning("the saved coin total " + std::to_string(GM->Money) + " is " +
                (GM->Money < 0 ? "negative" : "beyond any total played") + "; it is read as " +
                std::to_string(safe));
    GM->Money = safe;
  }
  coinlabel->set_text(std::to_string(GM->Money));
}

void CoinManager::fixed_update() {
  const Vec3 s = Image->local_scale();
  if (s.x > 1.01f) Image->set_local_scale(approach(s, Vec3(1), 0.1f));
}

void CoinManager::addcoin() {
  if (!GM || !coinlabel || !Image) return;
  if (GM->Money >= kMostMoney) return;  // the total is full: nothing more to count
  GM->Money += 1;
  GM->CurLevelMoney += 1;
  coinlabel->set_text(std::to_string(GM->Money));
  Image->set_local_scale(Image->local_scale() + Vec3(0.1f));
}

}  // namespace tr
