/*
 * Tests the file-backed KeyValueStore, and the directory lock and engine start-up around it, on
 * real files in a scratch directory. The fixture captures log messages, because much of what the
 * store promises is told to the player there. The tests separate three states: a damaged file is
 * moved away and saving goes on, an unreadable one is left alone and saving stops, and a store
 * without the lock reads but never writes. Most write through one store and read through a fresh
 * one, so the values must pass through the disk.
 */
#include "platform/core/kv_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/app/engine.h"
#include "platform/core/data_dir_lock.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name makes the directory its own, so tests running in separate processes do not
    // share files. Removing it first clears what an interrupted run may have left.
    dir_ = fs::temp_directory_path() /
           ("tressrun-kv-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = set_log_sink([this](LogLevel, std::string_view m) { logged_ += std::string(m); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it is replaced before the fixture's members go away.
    set_log_sink(previous_);
    fs::remove_all(dir_);
  }
  void write(const std::string& text) {
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete before a store loads it.
    std::ofstream(dir_ / "save.txt", std::ios::binary) << text;
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_))
      out.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to compare with fixed
    // lists. Links and directories are listed as well as plain files.
    std::sort(out.begin(), out.end());
    return out;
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
  // The largest 32-bit int must survive the round trip; the damaged-file test holds a value beyond
  // it.
  store.set_int("IndLevel", 2147483647);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(names(), std::vector<std::string>{"save.txt"});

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
      good + std::string(kSaveFileCap, '#'),             // beyond any save the game writes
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
    EXPECT_NE(logged_.find("moved to " + store.set_aside()->string()), std::string::npos);
    // Moving the damaged file frees its name, so this store may go on saving, unlike one whose
    // file cannot be read.
    EXPECT_FALSE(store.not_saving());
    // Removes the moved file so that the next damaged text starts from an empty directory.
    fs::remove(*store.set_aside());
  }
}

TEST_F(KeyValueStoreTest, AFailedSaveKeepsThePreviousFile) {
  KeyValueStore store(dir_ / "save.txt");
  store.set_int("Money", 1);
  ASSERT_TRUE(store.save());
  // A directory in the file's place makes the rename fail, after the temporary file is written.
  fs::rename(dir_ / "save.txt", dir_ / "kept");
  fs::create_directories(dir_ / "save.txt");
  store.set_int("Money", 2);
  EXPECT_FALSE(store.save());
  EXPECT_NE(logged_.find("cannot save"), std::string::npos) << logged_;
  // No third name may appear: the temporary file must be cleaned up when the rename fails.
  EXPECT_EQ(names(), (std::vector<std::string>{"kept", "save.txt"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "save.txt"));
}

// A file that is there but cannot be read may be a whole save behind the fault: it is not
// damage, so it is neither moved nor written over, and the run plays from the defaults.
TEST_F(KeyValueStoreTest, AFileThatCannotBeReadIsLeftAloneAndNothingIsSavedOverIt) {
  const fs::path save = dir_ / "save.txt";
  const struct {
    const char* what;
    std::function<fs::path()> make;  // puts the fault in place; returns the store's file
    const char* says;
  } cases[] = {
      {"a directory",
       [&] {
         fs::create_directory(save);
         return save;
       },
       "is a directory"},
      // Opened without waiting for a writer: this would hang the start-up otherwise.
      {"a FIFO",
       [&] {
         ::mkfifo(save.c_str(), 0644);
         return save;
       },
       "FIFO"},
      {"a link to an endless device",
       [&] {
         // The link's target never ends, so reading to the end of the file would not return; the
         // store has to look at what the link leads to.
         fs::create_symlink("/dev/zero", save);
         return save;
       },
       "device"},
      {"a link to itself",
       [&] {
         // Following this link leads back to itself, so opening it fails although the name exists.
         fs::create_symlink("save.txt", save);
         return save;
       },
       "cannot be read"},
      {"a path through a plain file",
       [&] {
         std::ofstream(dir_ / "plain") << "x";
         // The parent is a plain file, so the open fails for another reason than a missing file.
         // It must not pass for a first run with nothing saved.
         return dir_ / "plain" / "save.txt";
       },
       "cannot be read"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path file = c.make();
    // Taken after the fault is in place, so the comparison at the end shows that neither load nor
    // save added, moved or removed a name.
    const auto before = names();
    logged_.clear();
    KeyValueStore store(file);
    store.load();
    EXPECT_FALSE(store.has("Money")) << c.what;
    EXPECT_FALSE(store.set_aside()) << c.what;
    EXPECT_EQ(store.not_saving(), "the save file cannot be read") << c.what;
    EXPECT_NE(logged_.find(file.string()), std::string::npos) << c.what << ": " << logged_;
    EXPECT_NE(logged_.find(c.says), std::string::npos) << c.what << ": " << logged_;
    EXPECT_NE(logged_.find("does not save"), std::string::npos) << c.what << ": " << logged_;
    // The word "damaged" belongs to files that are set aside; here it would tell the player that a
    // possibly whole save is broken.
    EXPECT_EQ(logged_.find("damaged"), std::string::npos) << c.what << ": " << logged_;
    store.set_int("Money", 3);
    EXPECT_FALSE(store.save()) << c.what;
    EXPECT_EQ(names(), before) << c.what;
  }
  // The last case's file is still the plain one, untouched.
  EXPECT_EQ(read(dir_ / "plain"), "x");
}

// Every save makes a temporary file of its own: two writers never rename each other's file
// away (the second rename would fail), and a link planted at a temporary name is never
// followed out of the directory.
TEST_F(KeyValueStoreTest, SavesNeverShareATemporaryFileNorFollowALink) {
  // This file lies beside the fixture's directory, not in it, so TearDown does not reach it and
  // the test removes it itself.
  const fs::path outside = dir_.string() + "-outside";
  std::ofstream(outside) << "someone else's";
  fs::create_symlink(outside, dir_ / "save.txt.tmp");
  std::atomic<int> failed{0};
  // Each thread has a store of its own, so the directory is what the two writers contend for.
  auto writer = [&](int who) {
    KeyValueStore store(dir_ / "save.txt");
    for (int n = 0; n < 300; ++n) {
      store.set_int("Writer", who);
      store.set_int("Count", n);
      if (!store.save()) ++failed;
    }
  };
  std::thread a(writer, 1), b(writer, 2);
  a.join();
  b.join();
  EXPECT_EQ(failed, 0) << logged_;
  EXPECT_EQ(read(outside), "someone else's");
  fs::remove(outside);
  EXPECT_FALSE(fs::is_symlink(dir_ / "save.txt"));
  // The planted link is still there under its own name, and none of the 600 saves left a temporary
  // file behind.
  EXPECT_EQ(names(), (std::vector<std::string>{"save.txt", "save.txt.tmp"}));
  KeyValueStore last(dir_ / "save.txt");
  last.load();
  // Each writer's last save holds Count 299, and a save replaces the file whole, so 299 remains
  // whichever thread finishes last. Which Writer value remains depends on timing and is not
  // checked.
  EXPECT_EQ(last.get_int("Count"), 299);
}

TEST_F(KeyValueStoreTest, TheHolderRemovesWhatKilledSavesLeftAndNothingElse) {
  for (const char* name : {"save.txt.tmp.a1B2c3", "save.txt.tmp.zzzzzz"})
    std::ofstream(dir_ / name) << "# tressrun save v1\n";
  // Each of these three misses the pattern in one way: a suffix of seven characters instead of
  // six, another file's name in front, and a symbolic link instead of a plain file.
  std::ofstream(dir_ / "save.txt.tmp.longer1") << "not ours";
  std::ofstream(dir_ / "other.txt.tmp.a1B2c3") << "not ours";
  fs::create_symlink("elsewhere", dir_ / "save.txt.tmp.link00");
  const std::vector<std::string> not_ours = {"other.txt.tmp.a1B2c3", "save.txt.tmp.link00",
                                             "save.txt.tmp.longer1"};
  {
    KeyValueStore reader(dir_ / "save.txt");
    reader.keep_read_only("another tressrun holds the save");
    reader.remove_leftovers();
    // The read-only store must remove nothing: the three foreign entries and the two leftovers are
    // all still there.
    EXPECT_EQ(names().size(), not_ours.size() + 2);
  }
  KeyValueStore store(dir_ / "save.txt");
  store.remove_leftovers();
  EXPECT_EQ(names(), not_ours);
}

TEST_F(KeyValueStoreTest, AReadOnlyStoreLeavesADamagedFileToItsHolder) {
  // The Money line is well formed, but the end marker is missing, so the text counts as cut short
  // and Money is not taken from it.
  write("# tressrun save v1\nMoney 5\n");
  KeyValueStore store(dir_ / "save.txt");
  // Set before load, because load is the step that would otherwise move the damaged file away from
  // the process that holds it.
  store.keep_read_only("another tressrun holds the save");
  store.load();
  EXPECT_FALSE(store.has("Money"));
  EXPECT_FALSE(store.set_aside());
  EXPECT_NE(logged_.find("damaged"), std::string::npos) << logged_;
  EXPECT_EQ(logged_.find("moved"), std::string::npos) << logged_;
  EXPECT_EQ(names(), std::vector<std::string>{"save.txt"});
  store.set_int("Money", 6);
  EXPECT_FALSE(store.save());
  EXPECT_EQ(read(dir_ / "save.txt"), "# tressrun save v1\nMoney 5\n");
}

TEST_F(KeyValueStoreTest, OneProcessAtATimeHoldsTheDataDirectory) {
  const fs::path data = dir_ / "made" / "on" / "demand";
  {
    DataDirLock first(data);
    EXPECT_TRUE(first.held()) << first.problem();
    EXPECT_TRUE(fs::is_directory(data));
    // A second holder in the same process stands for a second process: flock locks belong to
    // the open directory, not to the process.
    DataDirLock second(data);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.in_use());
    EXPECT_EQ(second.problem(), "another tressrun is using it");
  }
  // Both earlier locks ended with the block, so the directory can be held again.
  DataDirLock after(data);
  EXPECT_TRUE(after.held());
  std::ofstream(dir_ / "plain") << "x";
  DataDirLock below_a_file(dir_ / "plain" / "data");
  EXPECT_FALSE(below_a_file.held());
  // Tells a directory that cannot be opened from one that another process holds; the two lead to
  // different messages.
  EXPECT_FALSE(below_a_file.in_use());
  EXPECT_NE(below_a_file.problem().find("cannot open it"), std::string::npos);
}

// The second engine on a data directory plays from the saved progress but never writes it.
TEST_F(KeyValueStoreTest, ASecondEngineOnTheDataDirectoryReadsButDoesNotSave) {
  write(KeyValueStore::format({{"IndLevel", 4}, {"Money", 70}}));
  EngineConfig config;
  config.data_dir = dir_;
  Engine first(config);
  EXPECT_FALSE(first.store().not_saving());
  // Drops what the first engine logged, so the warning found below must come from the second.
  logged_.clear();
  Engine second(config);
  EXPECT_EQ(second.store().get_int("IndLevel"), 4);
  EXPECT_EQ(second.store().not_saving(), "another tressrun holds the save");
  EXPECT_NE(logged_.find("plays without saving"), std::string::npos) << logged_;
  second.store().set_int("IndLevel", 9);
  EXPECT_FALSE(second.store().save());
  // The holder saves after the second engine's refused attempt; reading 5 back shows that the 9
  // never reached the file.
  first.store().set_int("IndLevel", 5);
  EXPECT_TRUE(first.store().save());
  KeyValueStore check(dir_ / "save.txt");
  check.load();
  EXPECT_EQ(check.get_int("IndLevel"), 5);
}

}  // namespace
}  // namespace tr
