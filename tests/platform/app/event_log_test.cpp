// The events log: lines appended in the data dir, and never through a link out of it.
#include "platform/app/event_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/log_capture.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(EventLog, AppendsInTheDataDirAndNeverThroughALink) {
  const fs::path dir =
      fs::temp_directory_path() / ("tressrun-events-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const fs::path outside = dir / "outside.txt";
  std::ofstream(outside) << "not the game's\n";
  const struct {
    const char* what;
    bool link;  // a link to the outside file in the log's place
    bool kept;
  } cases[] = {{"a new log", false, true}, {"a link in the log's place", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "data" / "events.jsonl";
    fs::remove(file);
    if (c.link) fs::create_symlink(outside, file);
    test::LogCapture log;
    EventLog events(file);
    EXPECT_EQ(events.writable(), c.kept);
    EXPECT_EQ(events.append(R"({"event":"a"})"), c.kept);
    EXPECT_EQ(events.append(R"({"event":"b"})"), c.kept);
    EXPECT_EQ(events.lines().size(), 2u);  // kept in memory either way
    EXPECT_EQ(read(outside), "not the game's\n");
    if (c.kept) {
      EXPECT_EQ(read(file), "{\"event\":\"a\"}\n{\"event\":\"b\"}\n");
      EXPECT_TRUE(log.warnings.empty());
    } else {
      EXPECT_TRUE(fs::is_symlink(file));
      ASSERT_EQ(log.warnings.size(), 1u);  // warned once
      EXPECT_NE(log.warnings[0].find("cannot write events to " + file.string()), std::string::npos);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tr
