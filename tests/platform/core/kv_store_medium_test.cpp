/*
 * Runs KeyValueStore against an in-memory medium instead of a file. FakeMedium hands the store
 * three callbacks, to read, write and set aside text, and the tests look at its slots directly
 * afterwards. Reading back goes through a second store on the same slot, so the values must have
 * come through the saved text and not from the first store's memory.
 */
#include <gtest/gtest.h>

#include "platform/core/kv_store.h"
#include "platform/core/log.h"

namespace tr {
namespace {

// A medium like the browser's local storage: one slot for the text, one for damaged text.
struct FakeMedium {
  // No value means that nothing was ever kept; an empty string is different and counts as damaged
  // text.
  std::optional<std::string> text;
  std::optional<std::string> damaged;
  bool full = false;  // the storage quota is used up: writes fail
  int writes = 0;

  // The callbacks capture this, so the FakeMedium must outlive every store made from it and stay
  // at the same address.
  StoreMedium medium() {
    return {"local storage 'tressrun/save'", [this] { return text; },
            [this](const std::string& t) {
              ++writes;
              if (full) return false;
              text = t;
              return true;
            },
            [this](const std::string& t) { damaged = t; }};
  }
};

class StoreMediumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures the fixture, so TearDown must put the previous one back before the fixture
    // is destroyed.
    previous_ = set_log_sink([this](LogLevel, std::string_view m) { logged_ += std::string(m); });
  }
  void TearDown() override { set_log_sink(previous_); }

  std::string logged_;
  LogSink previous_;
};

TEST_F(StoreMediumTest, SavesTheFileFormatAndReadsItBack) {
  FakeMedium slot;
  KeyValueStore store(slot.medium());
  store.load();  // nothing kept yet: an empty store, no warning
  EXPECT_FALSE(store.has("Money"));
  store.set_int("Money", -12);
  store.set_int("IndLevel", 3);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(slot.text, KeyValueStore::format({{"IndLevel", 3}, {"Money", -12}}));

  KeyValueStore again(slot.medium());
  again.load();
  EXPECT_EQ(again.get_int("Money"), -12);
  EXPECT_EQ(again.get_int("IndLevel"), 3);
  EXPECT_TRUE(logged_.empty()) << logged_;
}

TEST_F(StoreMediumTest, DamagedTextIsSetAsideAndTheDefaultsApply) {
  const std::string good = KeyValueStore::format({{"Money", 5}});
  for (const std::string& text : {std::string(), good.substr(0, good.size() - 4),
                                  std::string("# tressrun save v1\nMoney lots\n# end\n")}) {
    FakeMedium slot;
    slot.text = text;
    logged_.clear();
    KeyValueStore store(slot.medium());
    store.load();
    EXPECT_FALSE(store.has("Money")) << text;
    // The exact text is kept, even when it is empty: the optional must then hold an empty string,
    // not stay unset.
    EXPECT_EQ(slot.damaged, text);
    EXPECT_NE(logged_.find("local storage 'tressrun/save'"), std::string::npos) << logged_;
    EXPECT_NE(logged_.find("damaged"), std::string::npos) << logged_;
    // The next save replaces the damaged text with a good one.
    store.set_int("Money", 1);
    ASSERT_TRUE(store.save());
    KeyValueStore again(slot.medium());
    again.load();
    EXPECT_EQ(again.get_int("Money"), 1);
  }
}

TEST_F(StoreMediumTest, AFailedWriteIsReportedAndKeepsThePreviousText) {
  FakeMedium slot;
  KeyValueStore store(slot.medium());
  store.set_int("Money", 1);
  ASSERT_TRUE(store.save());
  // From here the write callback returns false before touching the text, so the slot still holds
  // Money 1 for the last check.
  slot.full = true;
  store.set_int("Money", 2);
  EXPECT_FALSE(store.save());
  EXPECT_NE(logged_.find("cannot save"), std::string::npos);
  KeyValueStore again(slot.medium());
  again.load();
  EXPECT_EQ(again.get_int("Money"), 1);
}

}  // namespace
}  // namespace tr
