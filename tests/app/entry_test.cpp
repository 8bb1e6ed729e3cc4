// Every way in from the command line ends where the title's start button does: in the game
// scene with one copy of the SDK bootstrap, so hiding the game stops its steps and each later
// load of the title still makes another copy.
#include "app/entry.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/FaceBookManager.h"
#include "app/command_line.h"
#include "platform/app/application.h"
#include "platform/app/scene_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/ui/button.h"
#include "support/test_engine.h"

namespace tr {
namespace {

std::vector<std::string> event_names(const EventLog& log) {
  std::vector<std::string> out;
  for (const std::string& line : log.lines()) {
    const auto e = nlohmann::json::parse(line);
    out.push_back(e.at("service").get<std::string>() + "." + e.at("event").get<std::string>());
  }
  return out;
}

// Fixed steps that `frames` frames of the loop run.
long long steps_over(Engine& engine, Application& app, int frames) {
  const long long before = engine.time().fixed_step_count;
  for (int i = 0; i < frames; ++i)
    app.frame(0.02f);
  return engine.time().fixed_step_count - before;
}

TEST(Entry, EveryWayInPausesWhileHiddenAsTheTitlesStartDoes) {
  const struct {
    std::vector<std::string> args;
    bool press_start;  // on the title, as a player does
    const char* scene;
  } cases[] = {
      {{}, true, "game"},
      {{"--level", "3"}, false, "game"},
      {{"--scene", "game"}, false, "game"},
      {{"--scene", "game", "--level", "0"}, false, "game"},
      {{}, false, "title"},
      {{"--scene", "title"}, false, "title"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    test::TestEngine t(test::game_content());
    ASSERT_TRUE(t.engine.load_content().empty());
    const ParsedCommandLine parsed = parse_command_line(c.args);
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(open_entry(t.engine, parsed.options));
    HeadlessBackend backend;
    Application app(t.engine, backend);
    SceneManager& scenes = t.engine.scenes();
    if (c.press_start) {
      steps_over(t.engine, app, 5);
      bool pressed = false;
      for (Button* b : scenes.active()->find_components<Button>())
        if (b->method == "startgame") pressed = b->click();
      ASSERT_TRUE(pressed);
      app.frame(0.02f);  // the load happens at the end of the frame
    }
    EXPECT_EQ(scenes.active_name(), c.scene);
    EXPECT_EQ(scenes.active()->find_components<FaceBookManager>().size(), 1u);
    const std::vector<std::string> bootstrap = {"statistics.initialize", "social.init",
                                                "social.activate_app"};
    EXPECT_EQ(event_names(t.engine.events()), bootstrap);

    EXPECT_EQ(steps_over(t.engine, app, 10), 10);
    t.engine.social().notify_visibility(false);
    const double time_then = t.engine.time().time;
    EXPECT_EQ(steps_over(t.engine, app, 50), 0);
    EXPECT_EQ(t.engine.time().time, time_then);
    t.engine.social().notify_visibility(true);
    EXPECT_EQ(steps_over(t.engine, app, 10), 10);

    // Back to the title: another copy, which reports another activation.
    ASSERT_TRUE(scenes.load(0));
    app.frame(0.02f);
    EXPECT_EQ(scenes.active()->find_components<FaceBookManager>().size(), 2u);
    EXPECT_EQ(event_names(t.engine.events()).back(), "social.activate_app");
    EXPECT_EQ(event_names(t.engine.events()).size(), bootstrap.size() + 1);
  }
}

TEST(Entry, TheCommandLineNamesTheFirstScene) {
  const std::vector<std::string> build_list = {"title", "game"};
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> build_list;
    const char* scene;
  } cases[] = {
      {{}, build_list, "title"},
      {{"--level", "7"}, build_list, "game"},
      {{"--scene", "sandbox"}, build_list, "sandbox"},
      {{"--scene", "title", "--level", "2"}, build_list, "title"},
      {{"--level", "2"}, {"title"}, ""},  // no game scene to play it in
      {{}, {}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(entry_scene(parse_command_line(c.args).options, c.build_list), c.scene)
        << ::testing::PrintToString(c.args);
}

}  // namespace
}  // namespace tr
