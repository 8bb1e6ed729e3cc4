// Wardrobe: the looks a player owns and wears, kept in the key-value store beside the coin total
// "Money": "Owned.<id>" is 1 for each look bought and "Worn.<id>" 1 for the look worn of each
// kind. A save without these keys owns only the defaults and wears them. Every change is one
// save of the whole store (written whole, then renamed over the old one), so a purchase takes the
// coins and records the look together or not at all.
#pragma once

#include <string>

#include "shop/look_catalogue.h"

namespace tr {

class KeyValueStore;

class Wardrobe {
 public:
  enum class Result { done, owned_already, too_few_coins, not_owned, not_saved };

  Wardrobe(const LookCatalogue& looks, KeyValueStore& store) : looks_(looks), store_(store) {}

  int coins() const;
  bool owns(const Look& look) const;
  // The look of `kind` being worn: the one marked worn if the player owns it, else the default.
  // Null only when the catalogue is empty.
  const Look* worn(LookKind kind) const;
  bool wears(const Look& look) const { return worn(look.kind) == &look; }

  // Takes the price from "Money", records the look as owned and wears it, in one save.
  Result buy(const Look& look);
  // Wears an owned look instead of the kind's current one, in one save.
  Result wear(const Look& look);

  static std::string owned_key(const Look& look) { return "Owned." + look.id; }
  static std::string worn_key(const Look& look) { return "Worn." + look.id; }

 private:
  // Marks `look` worn and every other look of its kind not.
  void mark_worn(const Look& look);

  const LookCatalogue& looks_;
  KeyValueStore& store_;
};

}  // namespace tr
