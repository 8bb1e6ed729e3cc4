// Buying and wearing looks through the store's file: a purchase takes its price and records the
// look in one save, too few coins change nothing, a save that fails is undone in memory, and a
// save from before the shop owns nothing and wears the defaults.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/kv_store.h"
#include "shop/records.h"
#include "shop/wardrobe.h"
#include "support/log_capture.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLooks = R"({"looks": [
  {"id": "h0", "kind": "hair", "name": "Plain", "price": 0, "hair": [1, 0, 0]},
  {"id": "h1", "kind": "hair", "name": "Copper", "price": 50, "hair": [1, 0.5, 0]},
  {"id": "h2", "kind": "hair", "name": "Raven", "price": 120, "hair": [0, 0, 0]},
  {"id": "b0", "kind": "braid", "name": "Plain", "price": 0, "width": 0.3, "depth": 0.2, "reach": 0.3},
  {"id": "o0", "kind": "outfit", "name": "Plain", "price": 0, "shirt": [1, 1, 1], "pants": [0, 0, 0], "shoes": [1, 1, 1]},
  {"id": "o1", "kind": "outfit", "name": "Sporty", "price": 80, "shirt": [1, 0, 0], "pants": [0, 0, 0], "shoes": [1, 1, 1]}
]})";

class WardrobeTest : public ::testing::Test {
 protected:
  WardrobeTest()
      : dir_(fs::temp_directory_path() /
             ("tressrun-wardrobe-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::vector<ContentError> errors;
    looks_ = LookCatalogue::parse(kLooks, "looks.json", errors);
    EXPECT_TRUE(errors.empty());
  }
  ~WardrobeTest() override { fs::remove_all(dir_); }

  fs::path file() const { return dir_ / "save.txt"; }
  void write_save(const std::string& body) {
    std::ofstream(file()) << "# tressrun save v1\n" << body << "# end\n";
  }
  // What a fresh start of the game reads from the file.
  std::map<std::string, int> on_disk() const {
    std::ifstream in(file());
    std::stringstream text;
    text << in.rdbuf();
    auto values = KeyValueStore::parse(text.str());
    EXPECT_TRUE(values.has_value()) << text.str();
    return values.value_or(std::map<std::string, int>{});
  }
  const Look& look(const char* id) const { return *looks_.find(id); }

  fs::path dir_;
  LookCatalogue looks_;
};

TEST_F(WardrobeTest, ASaveFromBeforeTheShopOwnsNothingAndWearsTheDefaults) {
  write_save("IndLevel 7\nMoney 90\n");
  KeyValueStore store(file());
  store.load();
  const Wardrobe w(looks_, store);
  EXPECT_EQ(w.coins(), 90);
  for (LookKind kind : kLookKinds)
    EXPECT_EQ(w.worn(kind), looks_.default_of(kind));
  EXPECT_TRUE(w.owns(look("h0")));
  EXPECT_FALSE(w.owns(look("h1")));
  EXPECT_FALSE(w.owns(look("o1")));
  // Its records follow from what it holds: every coin earned, every level before this cleared.
  const Records r = read_records(store);
  EXPECT_EQ(r.coins_earned, 90);
  EXPECT_EQ(r.levels_cleared, 7);
  EXPECT_EQ(r.best_landing_tenths, 0);
}

TEST_F(WardrobeTest, BuyingWithEnoughCoinsTakesThePriceAndWearsTheLookInOneSave) {
  write_save("IndLevel 3\nMoney 130\n");
  KeyValueStore store(file());
  store.load();
  Wardrobe w(looks_, store);
  ASSERT_EQ(w.buy(look("h1")), Wardrobe::Result::done);
  EXPECT_EQ(w.coins(), 80);
  EXPECT_TRUE(w.owns(look("h1")));
  EXPECT_EQ(w.worn(LookKind::hair), &look("h1"));
  EXPECT_EQ(w.worn(LookKind::outfit), &look("o0"));  // other kinds stay as they were

  // The file holds it all, and keeps what was there; the coins spent stay earned.
  const auto saved = on_disk();
  EXPECT_EQ(saved.at("Money"), 80);
  EXPECT_EQ(saved.at("Owned.h1"), 1);
  EXPECT_EQ(saved.at("Worn.h1"), 1);
  EXPECT_EQ(saved.at("IndLevel"), 3);
  EXPECT_EQ(saved.at("CoinsEarned"), 130);
  KeyValueStore again(file());
  again.load();
  EXPECT_EQ(read_records(again).coins_earned, 130);

  // Exactly the price is enough; a look bought already is not sold twice.
  ASSERT_EQ(w.buy(look("o1")), Wardrobe::Result::done);
  EXPECT_EQ(w.coins(), 0);
  EXPECT_EQ(w.buy(look("h1")), Wardrobe::Result::owned_already);
  EXPECT_EQ(w.buy(look("h0")), Wardrobe::Result::owned_already);
  EXPECT_EQ(on_disk().at("Money"), 0);
}

TEST_F(WardrobeTest, TooFewCoinsAreRefusedAndChangeNothing) {
  for (const char* money : {"119", "0", "-4"}) {
    SCOPED_TRACE(money);
    write_save(std::string("Money ") + money + "\n");
    const auto before = on_disk();
    KeyValueStore store(file());
    store.load();
    Wardrobe w(looks_, store);
    EXPECT_EQ(w.buy(look("h2")), Wardrobe::Result::too_few_coins);
    EXPECT_FALSE(w.owns(look("h2")));
    EXPECT_EQ(w.worn(LookKind::hair), &look("h0"));
    EXPECT_EQ(w.coins(), std::stoi(money));
    EXPECT_EQ(on_disk(), before);
  }
}

TEST_F(WardrobeTest, WearingSwitchesAmongOwnedLooksOfOneKind) {
  write_save("Money 500\n");
  KeyValueStore store(file());
  store.load();
  Wardrobe w(looks_, store);
  ASSERT_EQ(w.buy(look("h1")), Wardrobe::Result::done);
  ASSERT_EQ(w.buy(look("h2")), Wardrobe::Result::done);
  EXPECT_EQ(w.worn(LookKind::hair), &look("h2"));  // the last one bought
  EXPECT_EQ(w.wear(look("h1")), Wardrobe::Result::done);
  EXPECT_EQ(w.worn(LookKind::hair), &look("h1"));
  EXPECT_EQ(w.wear(look("h0")), Wardrobe::Result::done);  // back to the default
  EXPECT_EQ(w.worn(LookKind::hair), &look("h0"));
  EXPECT_EQ(w.wear(look("o1")), Wardrobe::Result::not_owned);
  EXPECT_EQ(w.worn(LookKind::outfit), &look("o0"));
  const auto saved = on_disk();
  EXPECT_EQ(saved.at("Worn.h0"), 1);
  EXPECT_EQ(saved.count("Worn.h1"), 0u);
  EXPECT_EQ(saved.count("Worn.h2"), 0u);
  EXPECT_EQ(saved.at("Money"), 330);
}

TEST_F(WardrobeTest, MarksTheSaveCannotBackAreIgnored) {
  // Edited by hand, or left by looks that are sold no more: a worn look must be owned, a mark
  // must say 1, and a look the catalogue lacks is nothing.
  write_save("Money 5\nWorn.h2 1\nOwned.h1 2\nWorn.h1 1\nOwned.gone 1\nWorn.gone 1\n");
  KeyValueStore store(file());
  store.load();
  const Wardrobe w(looks_, store);
  EXPECT_FALSE(w.owns(look("h1")));
  EXPECT_FALSE(w.owns(look("h2")));
  EXPECT_EQ(w.worn(LookKind::hair), &look("h0"));
}

TEST_F(WardrobeTest, APurchaseThatCannotBeSavedIsUndone) {
  // The store's directory cannot be made: a file stands where it would be.
  std::ofstream(dir_ / "blocked") << "a file";
  KeyValueStore store(dir_ / "blocked" / "save.txt");
  store.set_int("Money", 200);
  Wardrobe w(looks_, store);
  test::LogCapture log;
  EXPECT_EQ(w.buy(look("h1")), Wardrobe::Result::not_saved);
  EXPECT_EQ(w.coins(), 200);
  EXPECT_FALSE(w.owns(look("h1")));
  EXPECT_EQ(w.worn(LookKind::hair), &look("h0"));
  EXPECT_FALSE(store.has("CoinsEarned"));
  store.set_int("Owned.h2", 1);
  EXPECT_EQ(w.wear(look("h2")), Wardrobe::Result::not_saved);
  EXPECT_EQ(w.worn(LookKind::hair), &look("h0"));
  EXPECT_FALSE(log.warnings.empty());
}

}  // namespace
}  // namespace tr
