// FaceBookManager on the local social and statistics services: the bootstrap and its events
// file, surviving scene loads, pausing while hidden, the "Level passed" event, a failed start.
#include "app/FaceBookManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app/scene_manager.h"
#include "platform/core/log.h"
#include "support/test_engine.h"

namespace tr {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Makes an empty directory and returns its path; the caller removes it. The process id keeps test
// runs going on side by side apart, and the label keeps tests within one process apart. The
// directory is deleted first, because an id can come round again and old events would then spoil
// the counts.
fs::path fresh_dir(const std::string& label) {
  const fs::path dir =
      fs::temp_directory_path() / ("tressrun-social-" + label + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

EngineConfig config_in(const fs::path& dir) {
  EngineConfig c;
  c.data_dir = dir;
  return c;
}

// Parses one JSON value per line, in file order. A file that does not exist gives an empty list,
// since the stream fails to open and the loop never runs; a malformed line throws. The engine is
// still running when the tests call this, so it sees only events that have already reached the
// disk.
std::vector<json> read_events(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    out.push_back(json::parse(line));
  return out;
}

// Joins the two fields of each event, so service "social" with event "init" becomes "social.init".
// An event lacking either field throws and fails the test.
std::vector<std::string> event_names(const std::vector<json>& events) {
  std::vector<std::string> out;
  for (const json& e : events)
    out.push_back(e.at("service").get<std::string>() + "." + e.at("event").get<std::string>());
  return out;
}

class FaceBookManagerTest : public ::testing::Test {
 protected:
  FaceBookManagerTest()
      : dir(fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name())),
        t(config_in(dir)) {
    const char* with_manager = R"({"objects": [{"name": "social",
        "components": [{"type": "FaceBookManager"}]}, {"name": "scenery"}]})";
    // Only "social" carries the manager; "scenery" is there to show what a scene load does to an
    // ordinary object.
    EXPECT_TRUE(t.engine.templates().add_text("title", with_manager, true).empty());
    EXPECT_TRUE(
        t.engine.templates().add_text("game", R"({"objects": [{"name": "road"}]})", true).empty());
    // The order matters: load(0) below means the title and load(1) the game.
    t.engine.scenes().set_build_list({"title", "game"});
  }
  ~FaceBookManagerTest() override { fs::remove_all(dir); }

  fs::path events_file() const { return dir / "events.jsonl"; }
  // Searches the active scene on every call, so the result is null once the object is gone and no
  // stale pointer is kept across loads.
  FaceBookManager* manager() {
    GameObject* g = t.engine.scenes().active()->find("social");
    return g ? g->get_component<FaceBookManager>() : nullptr;
  }

  // Must stay declared before the engine: members are initialised in this order, and the engine's
  // configuration is built from this path.
  fs::path dir;
  test::TestEngine t;
};

TEST_F(FaceBookManagerTest, StartsTheServicesAndReportsEachActivation) {
  ASSERT_TRUE(t.engine.scenes().load_now("title"));
  EXPECT_EQ(
      event_names(read_events(events_file())),
      (std::vector<std::string>{"statistics.initialize", "social.init", "social.activate_app"}));

  // It survives the load of the game scene.
  ASSERT_TRUE(t.engine.scenes().load(1));
  // The load above is only a request; the scene changes here.
  ASSERT_TRUE(t.engine.scenes().apply_pending());
  ASSERT_NE(manager(), nullptr);
  EXPECT_NE(t.engine.scenes().active()->find("road"), nullptr);
  // With the title's other object gone, the manager's presence is due to its own survival and not
  // to a title that stayed loaded.
  EXPECT_EQ(t.engine.scenes().active()->find("scenery"), nullptr);

  // Back at the title a second copy starts: the SDK is up, so it only reports an activation.
  ASSERT_TRUE(t.engine.scenes().load(0));
  ASSERT_TRUE(t.engine.scenes().apply_pending());
  EXPECT_EQ(t.engine.scenes().active()->find_components<FaceBookManager>().size(), 2u);
  EXPECT_EQ(event_names(read_events(events_file())),
            (std::vector<std::string>{"statistics.initialize", "social.init", "social.activate_app",
                                      "social.activate_app"}));
}

TEST_F(FaceBookManagerTest, HidingTheGameStopsTimeAndShowingItRestartsIt) {
  ASSERT_TRUE(t.engine.scenes().load_now("title"));
  Time& time = t.engine.time();
  const struct {
    float before;
    bool shown;
    float after;
  } cases[] = {{1, false, 0}, {0.5f, false, 0}, {0, true, 1}, {0.5f, true, 1}, {1, true, 1}};
  // The earlier scale is not remembered: hiding at 0.5 gives 0, and showing gives 1 whatever was
  // set before.
  for (const auto& c : cases) {
    time.time_scale = c.before;
    t.engine.social().notify_visibility(c.shown);
    EXPECT_EQ(time.time_scale, c.after) << "from " << c.before << " shown " << c.shown;
  }
}

TEST_F(FaceBookManagerTest, ARemovedManagerIsNotReachedThroughTheSdk) {
  ASSERT_TRUE(t.engine.scenes().load_now("title"));
  Scene& scene = *t.engine.scenes().active();
  scene.destroy(*scene.find("social"));
  // The removal has to be complete before the notice is sent. A manager still listening would set
  // the scale to 0, so the 1 expected below shows that nobody answered.
  scene.end_frame();
  ASSERT_EQ(manager(), nullptr);
  t.engine.social().notify_visibility(false);
  EXPECT_EQ(t.engine.time().time_scale, 1);
}

TEST_F(FaceBookManagerTest, LevelPassedCarriesTheLevelAndScoreAsText) {
  ASSERT_TRUE(t.engine.scenes().load_now("title"));
  const struct {
    float lvl;
    std::uint64_t score;
    const char* lvl_text;
    const char* score_text;
  } cases[] = {
      {3, 250, "3", "250"},
      {2.5f, 0, "2.5", "0"},
      {0.1f, 18446744073709551615ull, "0.1", "18446744073709551615"},
  };
  // The largest 64-bit score catches a detour through floating point, which would round it to
  // 18446744073709551616. Likewise 0.1f widened to double would show extra digits.
  for (const auto& c : cases)
    manager()->Log(c.lvl, c.score);
  const std::vector<json> events = read_events(events_file());
  // The three bootstrap events come first, so case i is at index 3 + i. Stopping here on a wrong
  // count keeps that index in range.
  ASSERT_EQ(events.size(), 3u + std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const json& e = events[3 + i];
    EXPECT_EQ(e.at("event"), "app_event");
    EXPECT_EQ(e.at("name"), "Level passed");
    EXPECT_EQ(e.at("params"),
              (json{{"LVL Player", cases[i].lvl_text}, {"LVL Score", cases[i].score_text}}));
  }
}

// A third needs eight digits, as fewer would read back as a different float, while 1e+10 is
// shorter than writing out all the zeros.
TEST(FaceBookManagerFloatText, IsTheShortestTextThatReadsBack) {
  const std::pair<float, const char*> cases[] = {
      {3, "3"},         {-1, "-1"}, {0.3f, "0.3"}, {16.7f, "16.7"}, {1.0f / 3, "0.33333334"},
      {1e10f, "1e+10"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(FaceBookManager::float_text(value), text);
}

TEST(FaceBookManagerFailure, AnSdkThatCannotStartIsLoggedAndTheGameRunsOn) {
  // The events file cannot be made below a plain file, so the SDK cannot start.
  const fs::path blocker = fresh_dir("failure") / "not-a-directory";
  std::ofstream(blocker) << "x";
  std::string logged;
  // The sink holds a reference to the local string, so the previous one must be put back before
  // the test returns. The engine lives in the inner block and is destroyed while this sink is
  // still in place.
  LogSink previous = set_log_sink([&](LogLevel, std::string_view m) { logged += m; });
  {
    test::TestEngine t(config_in(blocker));
    ASSERT_TRUE(t.engine.templates()
                    .add_text("title", R"({"objects": [{"name": "social",
                        "components": [{"type": "FaceBookManager"}]}]})",
                              true)
                    .empty());
    ASSERT_TRUE(t.engine.scenes().load_now("title"));
    EXPECT_FALSE(t.engine.social().is_initialized());
    EXPECT_NE(logged.find("Failed to Initialize the Facebook SDK"), std::string::npos) << logged;
    // Reporting a level without a running SDK must neither throw nor leave a social event, which
    // the loop below checks in the engine's own log.
    t.engine.scenes().active()->find("social")->get_component<FaceBookManager>()->Log(1, 2);
    for (const std::string& line : t.engine.events().lines())
      EXPECT_EQ(line.find("social"), std::string::npos) << line;
    t.step(*t.engine.scenes().active(), 3);
  }
  set_log_sink(previous);
  // The parent is the directory made by fresh_dir; removing it takes the plain file along.
  fs::remove_all(blocker.parent_path());
}

}  // namespace
}  // namespace tr
