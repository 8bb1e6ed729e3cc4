// Buys looks without end through the game's wardrobe, for the purchase durability test. It buys
// the catalogue's looks in order, each purchase one save; once all are bought it starts a new
// round with a save that takes them back and grants their price again. So every state a save can
// leave is "round r, the first k looks bought" with the coins granted less their prices; a file
// that shows coins taken without the look, or a look without its coins, is not one of them. The
// check serves the game's own purchases too, on a save that holds "Round" and "Granted".
//   purchase_writer ASSETS FILE          loads FILE and goes on from it, printing "r k" once each
//                                        save has returned, until killed
//   purchase_writer --check ASSETS FILE  prints "r k" for the state FILE holds ("none" without a
//                                        file); exit 1 if no purchase could have left it
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/kv_store.h"
#include "shop/look_catalogue.h"
#include "shop/records.h"
#include "shop/wardrobe.h"

namespace {

using tr::KeyValueStore;
using tr::Look;
using tr::Wardrobe;

std::vector<const Look*> for_sale(const tr::LookCatalogue& looks) {
  std::vector<const Look*> out;
  for (const Look& look : looks.looks())
    if (look.price > 0) out.push_back(&look);
  return out;
}

int total_price(const std::vector<const Look*>& looks) {
  int sum = 0;
  for (const Look* look : looks)
    sum += look->price;
  return sum;
}

// The round and the purchases a store's values show, or an error.
bool read_state(const tr::LookCatalogue& catalogue, KeyValueStore& store, int& round, int& bought,
                std::string& error) {
  const auto sale = for_sale(catalogue);
  round = store.get_int("Round", 0);
  bought = 0;
  while (bought < static_cast<int>(sale.size()) && store.has(Wardrobe::owned_key(*sale[bought])))
    ++bought;
  Wardrobe w(catalogue, store);
  int spent = 0;
  for (int i = 0; i < static_cast<int>(sale.size()); ++i) {
    const bool owned = w.owns(*sale[i]);
    if (owned != (i < bought)) {
      error = "owns " + sale[i]->id + " out of order";
      return false;
    }
    if (owned) spent += sale[i]->price;
  }
  if (store.has("Round") && w.coins() + spent != store.get_int("Granted", -1)) {
    error = "holds " + std::to_string(w.coins()) + " coins after spending " +
            std::to_string(spent) + " of " + std::to_string(store.get_int("Granted", -1));
    return false;
  }
  // Only an owned look is marked worn, one of each kind at most.
  for (tr::LookKind kind : tr::kLookKinds) {
    int worn = 0;
    for (const Look* look : catalogue.of_kind(kind)) {
      if (!store.has(Wardrobe::worn_key(*look))) continue;
      ++worn;
      if (!w.owns(*look)) {
        error = "wears " + look->id + " without owning it";
        return false;
      }
    }
    if (worn > 1) {
      error = "wears " + std::to_string(worn) + " looks of one kind";
      return false;
    }
  }
  return true;
}

int check(const tr::LookCatalogue& catalogue, const char* file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::printf("none\n");
    return 0;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto values = KeyValueStore::parse(text.str(), &error);
  if (!values) {
    std::fprintf(stderr, "purchase_writer: %s is damaged: %s\n", file, error.c_str());
    return 1;
  }
  KeyValueStore store;
  std::set<std::string> allowed = {"Round", "Granted", "Money"};
  for (const std::string& key : tr::record_keys())
    allowed.insert(key);
  for (const Look& look : catalogue.looks()) {
    allowed.insert(Wardrobe::owned_key(look));
    allowed.insert(Wardrobe::worn_key(look));
  }
  for (const auto& [key, value] : *values) {
    if (!allowed.count(key)) {
      std::fprintf(stderr, "purchase_writer: %s holds an unknown key %s\n", file, key.c_str());
      return 1;
    }
    store.set_int(key, value);
  }
  int round = 0, bought = 0;
  if (!read_state(catalogue, store, round, bought, error)) {
    std::fprintf(stderr, "purchase_writer: %s is no state a purchase leaves: it %s\n", file,
                 error.c_str());
    return 1;
  }
  std::printf("%d %d\n", round, bought);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool checking = argc == 4 && std::string(argv[1]) == "--check";
  if (!checking && argc != 3) {
    std::fprintf(stderr, "usage: purchase_writer ASSETS FILE | --check ASSETS FILE\n");
    return 2;
  }
  std::vector<tr::ContentError> errors;
  const tr::LookCatalogue catalogue = tr::LookCatalogue::load(argv[checking ? 2 : 1], errors);
  if (!errors.empty() || catalogue.empty()) {
    std::fprintf(stderr, "purchase_writer: no catalogue of looks in %s\n", argv[checking ? 2 : 1]);
    return 2;
  }
  if (checking) return check(catalogue, argv[3]);

  KeyValueStore store(argv[2]);
  store.load();
  if (store.set_aside()) return 1;  // the warning names the damage
  const auto sale = for_sale(catalogue);
  Wardrobe w(catalogue, store);
  for (;;) {
    int round = 0, bought = 0;
    std::string error;
    if (!read_state(catalogue, store, round, bought, error)) {
      std::fprintf(stderr, "purchase_writer: %s\n", error.c_str());
      return 1;
    }
    if (!store.has("Round") || bought == static_cast<int>(sale.size())) {
      store.set_int("Round", round + 1);
      store.set_int("Granted", total_price(sale));
      store.set_int("Money", total_price(sale));
      for (const Look& look : catalogue.looks()) {
        store.remove(Wardrobe::owned_key(look));
        store.remove(Wardrobe::worn_key(look));
      }
      if (!store.save()) return 1;
      std::printf("%d 0\n", round + 1);
    } else {
      if (w.buy(*sale[bought]) != Wardrobe::Result::done) {
        std::fprintf(stderr, "purchase_writer: could not buy %s\n", sale[bought]->id.c_str());
        return 1;
      }
      std::printf("%d %d\n", round, bought + 1);
    }
    std::fflush(stdout);
  }
}
