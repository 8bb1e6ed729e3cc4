#include "shop/wardrobe.h"

#include <map>
#include <optional>

#include "platform/core/kv_store.h"
#include "shop/records.h"

namespace tr {

namespace {

// The values a change may touch, as they were, so that a save that fails leaves the store as
// it is on disk: what the shop shows is then what is saved.
class Undo {
 public:
  explicit Undo(KeyValueStore& store) : store_(store) {}
  void keep(const std::string& key) {
    if (before_.count(key)) return;
    before_[key] = store_.has(key) ? std::optional<int>(store_.get_int(key)) : std::nullopt;
  }
  void restore() {
    for (const auto& [key, value] : before_) {
      if (value)
        store_.set_int(key, *value);
      else
        store_.remove(key);
    }
  }

 private:
  KeyValueStore& store_;
  std::map<std::string, std::optional<int>> before_;
};

}  // namespace

int Wardrobe::coins() const {
  return store_.get_int("Money", 0);
}

bool Wardrobe::owns(const Look& look) const {
  return &look == looks_.default_of(look.kind) || store_.get_int(owned_key(look), 0) == 1;
}

const Look* Wardrobe::worn(LookKind kind) const {
  for (const Look* look : looks_.of_kind(kind))
    if (store_.get_int(worn_key(*look), 0) == 1 && owns(*look)) return look;
  return looks_.default_of(kind);
}

void Wardrobe::mark_worn(const Look& look) {
  for (const Look* other : looks_.of_kind(look.kind)) {
    if (other == &look)
      store_.set_int(worn_key(look), 1);
    else
      store_.remove(worn_key(*other));
  }
}

Wardrobe::Result Wardrobe::buy(const Look& look) {
  if (owns(look)) return Result::owned_already;
  const int money = coins();
  if (money < look.price) return Result::too_few_coins;
  Undo undo(store_);
  for (const std::string& key : record_keys())
    undo.keep(key);
  undo.keep("Money");
  undo.keep(owned_key(look));
  for (const Look* other : looks_.of_kind(look.kind))
    undo.keep(worn_key(*other));
  // An old save's records follow from its coins; fixed now, before the price leaves them.
  settle_records(store_);
  store_.set_int("Money", money - look.price);
  store_.set_int(owned_key(look), 1);
  mark_worn(look);
  if (store_.save()) return Result::done;
  undo.restore();
  return Result::not_saved;
}

Wardrobe::Result Wardrobe::wear(const Look& look) {
  if (!owns(look)) return Result::not_owned;
  if (wears(look)) return Result::done;
  Undo undo(store_);
  for (const Look* other : looks_.of_kind(look.kind))
    undo.keep(worn_key(*other));
  mark_worn(look);
  if (store_.save()) return Result::done;
  undo.restore();
  return Result::not_saved;
}

}  // namespace tr
