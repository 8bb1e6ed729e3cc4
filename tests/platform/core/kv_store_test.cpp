#include "platform/core/kv_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tressrun-kv-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = set_log_sink([this](LogLevel, std::string_view m) { logged_ += std::string(m); });
  }
  void TearDown() override {
    set_log_sink(previous_);
    fs::remove_all(dir_);
  }
  void write(const std::string& text) {
    std::ofstream(dir_ / "save.txt", std::ios::binary) << text;
  }

  fs::path dir_;
  std::string logged_;
  LogSink previous_;
};

TEST_F(KeyValueStoreTest, SavesAndReadsBackWithoutLeavingATemporaryFile) {
  KeyValueStore store(dir_ / "save.txt");
  store.load();
  EXPECT_FALSE(store.has("Money"));
  EXPECT_EQ(store.get_int("Money", 7), 7);
  store.set_int("Money", -12);
  store.set_int("IndLevel", 2147483647);
  ASSERT_TRUE(store.save());
  EXPECT_FALSE(fs::exists(dir_ / "save.txt.tmp"));

  KeyValueStore again(dir_ / "save.txt");
  again.load();
  EXPECT_EQ(again.get_int("Money"), -12);
  EXPECT_EQ(again.get_int("IndLevel"), 2147483647);
  EXPECT_TRUE(logged_.empty());
}

TEST_F(KeyValueStoreTest, DamagedFilesAreSetAsideAndTheDefaultsApply) {
  const std::string good = KeyValueStore::format({{"Money", 5}});
  const std::string damaged[] = {
      "",                                                // empty
      good.substr(0, good.size() - 4),                   // cut short: no end marker
      "\x01\x02garbage\xff",                             // random bytes
      "# tressrun save v1\nMoney lots\n# end\n",         // wrong type
      "# tressrun save v1\nMoney 99999999999\n# end\n",  // out of range
  };
  for (const std::string& text : damaged) {
    write(text);
    logged_.clear();
    KeyValueStore store(dir_ / "save.txt");
    store.load();
    EXPECT_FALSE(store.has("Money")) << text;
    ASSERT_TRUE(store.set_aside().has_value()) << text;
    EXPECT_TRUE(fs::exists(*store.set_aside()));
    EXPECT_NE(logged_.find("damaged"), std::string::npos);
    fs::remove(*store.set_aside());
  }
}

TEST_F(KeyValueStoreTest, AFailedSaveKeepsThePreviousFile) {
  KeyValueStore store(dir_ / "save.txt");
  store.set_int("Money", 1);
  ASSERT_TRUE(store.save());
  // A directory where the temporary file should go makes the write fail.
  fs::create_directories(dir_ / "save.txt.tmp");
  store.set_int("Money", 2);
  EXPECT_FALSE(store.save());
  KeyValueStore again(dir_ / "save.txt");
  again.load();
  EXPECT_EQ(again.get_int("Money"), 1);
}

}  // namespace
}  // namespace tr
