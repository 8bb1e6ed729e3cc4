#include "crowd/CoinManager.h"

#include <string>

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
  coinlabel->set_text(std::to_string(GM->read_saved_coins()));
}

void CoinManager::fixed_update() {
  const Vec3 s = Image->local_scale();
  if (s.x > 1.01f) Image->set_local_scale(approach(s, Vec3(1), 0.1f));
}

void CoinManager::addcoin() {
  if (!GM || !coinlabel || !Image) return;
  if (!GM->count_coin()) return;  // the total is full: nothing more to count
  coinlabel->set_text(std::to_string(GM->coins()));
  Image->set_local_scale(Image->local_scale() + Vec3(0.1f));
}

}  // namespace tr
