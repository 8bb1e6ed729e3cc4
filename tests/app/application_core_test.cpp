// ApplicationCore: the frame-rate and sleep tables, the platform name cache, links, and the
// operations that buttons reach by name; sceneload's start of the game scene.
#include "app/ApplicationCore.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/sceneload.h"
#include "platform/app/scene_manager.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "support/test_engine.h"

namespace tr {
namespace {

using FrameRate = ApplicationCore::FrameRate;
using SleepTime = ApplicationCore::SleepTime;

// Builds a game of two scenes, title at index 0 and game at index 1, each with one object that has
// the scene's name and carries ApplicationCore and sceneload. The title is loaded first. shell and
// core point into that first title scene, so a test that changes scene must look the object up
// again.
class ApplicationCoreTest : public ::testing::Test {
 protected:
  ApplicationCoreTest() {
    for (const char* name : {"title", "game"}) {
      const std::string json = std::string(R"({"objects": [{"name": ")") + name + R"(",
          "components": [{"type": "ApplicationCore", "fps": 30, "sleepTime": 15},
                         {"type": "sceneload"}]}]})";
      EXPECT_TRUE(t.engine.templates().add_text(name, json, true).empty());
    }
    t.engine.scenes().set_build_list({"title", "game"});
    EXPECT_TRUE(t.engine.scenes().load_now("title"));
    shell = t.engine.scenes().active()->find("title");
    core = shell->get_component<ApplicationCore>();
    // Installed after the load, so logged gathers what the test itself causes. Messages of every
    // level are joined without separators, which is enough for a substring search.
    previous_sink_ = set_log_sink([this](LogLevel, std::string_view m) { logged += m; });
  }
  // The sink captures this fixture, so the previous one must be back before the members are
  // destroyed.
  ~ApplicationCoreTest() override { set_log_sink(previous_sink_); }

  AppServices& services() { return t.engine.services(); }

  test::TestEngine t;
  GameObject* shell = nullptr;
  ApplicationCore* core = nullptr;
  std::string logged;

 private:
  LogSink previous_sink_;
};

// The fixture's content gives fps 30 and sleepTime 15. Loading the scene hands the first to the
// services, while the second is only held by the component.
TEST_F(ApplicationCoreTest, CreationSetsTheDesignersFrameRateButNotTheSleepTime) {
  EXPECT_EQ(services().target_frame_rate(), 30);
  EXPECT_EQ(core->chosen_sleep_time(), 15);
  EXPECT_EQ(services().sleep_timeout(), 60);  // the platform's own, untouched
}

TEST_F(ApplicationCoreTest, SetFrameRatePicksFromTheTable) {
  struct Case {
    int number;
    int custom;
    int expected;
  };
  // custom is 45 in every row, so only FrameRate 0 may give 45; the other entries must ignore it.
  const Case cases[] = {
      {0, 45, 45},  {1, 45, 24},  {2, 45, 30}, {3, 45, 60},
      {4, 45, 90},  {5, 45, 120}, {6, 45, 30},  // no such FrameRate: nothing changes
      {-1, 45, 30},                             // nor below the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("FrameRate " + std::to_string(c.number));
    // The one-argument form takes a rate, not a table entry. Starting each case from 30 keeps the
    // cases independent: after the row that sets 120, number 6 must read 30.
    core->SetFrameRate(30);
    core->SetFrameRate(static_cast<FrameRate>(c.number), c.custom);
    EXPECT_EQ(core->chosen_frame_rate(), c.expected);
    EXPECT_EQ(services().target_frame_rate(), c.expected);
  }
}

TEST_F(ApplicationCoreTest, SetNeverSleepPicksFromTheTableAndClamps) {
  struct Case {
    int number;
    int custom;
    int expected;
  };
  // SleepTime 0 uses the custom value, with negatives clamped to -1: -5 and INT_MIN both give -1,
  // while 0 and INT_MAX pass unchanged. The other entries ignore it, so SleepTime 1 with 30 still
  // gives -1.
  const Case cases[] = {
      {0, -5, -1}, {0, INT_MIN, -1}, {0, INT_MAX, INT_MAX},
      {0, 0, 0},   {1, 30, -1},      {2, 0, 15},
      {3, 0, 30},  {4, 0, 60},       {5, 0, 90},
      {6, 0, 120}, {7, 10, 45},  // no such SleepTime: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SleepTime " + std::to_string(c.number) + " with " + std::to_string(c.custom));
    // No row of the table gives 45 by itself, so reading 45 afterwards proves that the call
    // changed nothing.
    core->SetNeverSleep(45);
    core->SetNeverSleep(static_cast<SleepTime>(c.number), c.custom);
    EXPECT_EQ(core->chosen_sleep_time(), c.expected);
    EXPECT_EQ(services().sleep_timeout(), c.expected);
  }
  // The one-argument form clamps too: -100 reaches the services as -1.
  core->SetNeverSleep(-100);
  EXPECT_EQ(services().sleep_timeout(), -1);
}

TEST(ApplicationCorePlatform, MapsThePlatformsOwnNames) {
  // Names must match exactly, case included: "Linux" is known but "linux" is not.
  const std::pair<const char*, const char*> cases[] = {
      {"Mac OS X", "MacOS"}, {"Windows", "Windows"},    {"iOS", "iOS"},  {"Android", "Android"},
      {"Linux", "Linux"},    {"Emscripten", "Unknown"}, {"", "Unknown"}, {"linux", "Unknown"},
  };
  for (const auto& [own, expected] : cases)
    EXPECT_EQ(ApplicationCore::platform_label(own), expected) << own;
}

// Reports a fixed platform name and counts the requests, which tells an answer from the platform
// apart from one out of the cache. The counter is mutable because platform_name is const.
class CountingServices : public AppServices {
 public:
  explicit CountingServices(std::string name) : name_(std::move(name)) {}
  std::string platform_name() const override {
    ++asked;
    return name_;
  }
  mutable int asked = 0;

 private:
  std::string name_;
};

// The cache lives for the whole process, so this is the only test that may ask for the name.
TEST(ApplicationCorePlatform, AsksThePlatformOnceAndKeepsTheAnswer) {
  CountingServices android("Android");
  EXPECT_EQ(ApplicationCore::get_platform(android), "Android");
  EXPECT_EQ(ApplicationCore::get_platform(android), "Android");
  EXPECT_EQ(android.asked, 1);
  // The cache takes no account of which services object is passed: the first answer, "Android", is
  // returned here too, and this object is not asked.
  CountingServices windows("Windows");
  EXPECT_EQ(ApplicationCore::get_platform(windows), "Android");
  EXPECT_EQ(windows.asked, 0);
}

TEST_F(ApplicationCoreTest, OpensOnlyLinksThatHandOffSafely) {
  // The refused schemes go first, before a link has been accepted, so one that slipped through
  // would show in last_opened_url.
  core->OpenURL("file:///etc/passwd");
  EXPECT_EQ(services().last_opened_url(), "");
  EXPECT_NE(logged.find("refused"), std::string::npos) << logged;
  core->OpenURL("javascript:alert(1)");
  EXPECT_EQ(services().last_opened_url(), "");
  core->OpenURL("https://example.org/tressrun");
  EXPECT_EQ(services().last_opened_url(), "https://example.org/tressrun");
  core->OpenURL("mailto:team@example.org");
  EXPECT_EQ(services().last_opened_url(), "mailto:team@example.org");
}

TEST_F(ApplicationCoreTest, ButtonsReachTheSceneAndQuitOperationsByName) {
  SceneManager& scenes = t.engine.scenes();
  core->ChangeScene("game");
  // ChangeScene only asks for the change. No frames run in this test, so the pending load is
  // applied by hand, here and after each later request.
  ASSERT_TRUE(scenes.apply_pending());
  EXPECT_EQ(scenes.active_name(), "game");

  // core belongs to the title scene that was just replaced, so the messages go to the object of
  // the scene now active.
  GameObject* game_shell = scenes.active()->find("game");
  ASSERT_NE(game_shell, nullptr);
  EXPECT_EQ(game_shell->send_message("RestartCurrent"), 1);
  const Scene* before = scenes.active();
  ASSERT_TRUE(scenes.apply_pending());
  EXPECT_NE(scenes.active(), before);  // a fresh copy of the same scene
  EXPECT_EQ(scenes.active_name(), "game");

  // Unlike RestartCurrent, Restart leaves the game scene and goes back to index 0, the title.
  EXPECT_EQ(scenes.active()->find("game")->send_message("Restart"), 1);
  ASSERT_TRUE(scenes.apply_pending());
  EXPECT_EQ(scenes.active_index(), 0);

  // Checked before the message as well, so that the quit request is known to come from it and not
  // from the scene changes.
  EXPECT_FALSE(services().quit_requested());
  EXPECT_EQ(scenes.active()->find("title")->send_message("ApplicationQuit"), 1);
  EXPECT_TRUE(services().quit_requested());
}

TEST_F(ApplicationCoreTest, TheStartButtonLoadsTheGameScene) {
  Scene& title = *t.engine.scenes().active();
  GameObject& start = title.create_object("start");
  auto& button = start.add_component<Button>();
  // The button holds a target object and a method name, so startgame is found by its spelling on
  // the shell, which carries the sceneload component.
  button.target = Ref<GameObject>(shell);
  button.method = "startgame";
  EXPECT_TRUE(button.click());
  EXPECT_EQ(t.engine.scenes().active(), &title);  // the load waits for the end of the frame
  ASSERT_TRUE(t.engine.scenes().apply_pending());
  EXPECT_EQ(t.engine.scenes().active_index(), 1);
  EXPECT_EQ(t.engine.scenes().active_name(), "game");
}

}  // namespace
}  // namespace tr
