/*
 * Fills two labels from the key-value store, once, when the component starts. The records come
 * through read_records, while the level to play is read straight from "IndLevel". The store is
 * only read here, and the text is not refreshed afterwards.
 */
#include "shop/title_records.h"

#include <string>

#include "common/saved_progress.h"
#include "platform/app/engine.h"
#include "platform/core/kv_store.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"
#include "shop/records.h"

namespace tr {

void TitleRecords::visit_fields(FieldVisitor& v) {
  v.field("Progress", Progress);
  v.field("Bests", Bests);
}

void TitleRecords::validate(ContentErrors& errors) const {
  if (!Progress) errors.add("Progress", "needs the Text for the level, levels cleared and coins");
  if (!Bests) errors.add("Bests", "needs the Text for the best landing and level");
}

void TitleRecords::start() {
  const KeyValueStore& store = engine().store();
  const Records r = read_records(store);
  // The level the game will play: a saved number it refuses starts it at level 1.
  const int saved = store.get_int("IndLevel", 0);
  // "IndLevel" counts from 0 and the label from 1: a saved 4 shows as level 5, while -1 or a
  // number above kMostLevel becomes 0 and shows as level 1.
  const int level = (saved < 0 || saved > kMostLevel ? 0 : saved) + 1;
  if (Progress)
    Progress->set_text("Level " + std::to_string(level) + " \u00b7 " +
                       std::to_string(r.levels_cleared) + " cleared \u00b7 " +
                       std::to_string(r.coins_earned) + " coins earned");
  if (Bests) {
    // Nothing to boast of before the first win.
    Bests->game_object().set_active(r.best_landing_tenths > 0 || r.best_level_coins > 0);
    // One best above zero is enough to show this line, so the other may still be zero in it.
    Bests->set_text("best landing \u00d7" + multiplier_text(r.best_landing_tenths) +
                    " \u00b7 best level " + std::to_string(r.best_level_coins) + " coins");
  }
}

}  // namespace tr
