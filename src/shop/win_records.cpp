/*
 * Takes a won level into the stored records and writes on two labels how it compares with the
 * bests. The order in level_won matters: record_win updates the store and reports which bests were
 * beaten, and only then are the records read back for the text. That report stays in bests_ for
 * last_bests until the next win.
 */
#include "shop/win_records.h"

#include "platform/app/engine.h"
#include "platform/core/kv_store.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace tr {

void WinRecords::visit_fields(FieldVisitor& v) {
  v.field("LandingLabel", LandingLabel);
  v.field("CoinsLabel", CoinsLabel);
  v.field("BestColor", BestColor);
  v.field("PlainColor", PlainColor);
}

void WinRecords::validate(ContentErrors& errors) const {
  if (!LandingLabel) errors.add("LandingLabel", "needs the Text for the landing's record");
  if (!CoinsLabel) errors.add("CoinsLabel", "needs the Text for the level's coins record");
}

void WinRecords::level_won(const WonLevel& won) {
  KeyValueStore& store = engine().store();
  // Saved with the level's own progress, by the game manager: records never count a level the
  // save has not kept.
  bests_ = record_win(store, won);
  const Records now = read_records(store);
  const int tenths = landing_tenths(won.landing);
  if (LandingLabel) {
    const std::string landing =
        tenths > 0 ? "\u00d7" + multiplier_text(tenths) + " landing" : "no landing";
    // Left empty while no landing is on record, so such a win reads just "no landing".
    const std::string best = now.best_landing_tenths > 0
                                 ? "  best \u00d7" + multiplier_text(now.best_landing_tenths)
                                 : "";
    // A new best takes the place of the best figure, which by now holds this very win and would
    // only repeat it.
    LandingLabel->set_text(landing + (bests_.landing ? "  NEW BEST!" : best));
    LandingLabel->color = bests_.landing ? BestColor : PlainColor;
  }
  if (CoinsLabel) {
    // With 40 coins against a best of 55 this reads "40 coins  best 55". Unlike the landing's,
    // this best is shown even at zero.
    CoinsLabel->set_text(
        std::to_string(won.coins) + " coins" +
        (bests_.coins ? "  NEW BEST!" : "  best " + std::to_string(now.best_level_coins)));
    CoinsLabel->color = bests_.coins ? BestColor : PlainColor;
  }
}

}  // namespace tr
