// --until waits for a screen, but never for ever: without the screen the run stops at its step
// limit (--steps, else a default per level) and exits 1 saying so; with it, it stops there.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/entry.h"
#include "platform/app/scene_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "play/run_game.h"
#include "support/test_engine.h"

namespace tr {
namespace {

TEST(Until, StopsAtItsScreenOrAtTheLimitWithExit1) {
  const struct {
    std::vector<std::string> args;
    bool game;  // the shipped game at level 0, else a scene that never shows either screen
    int code;
    long long steps;  // -1: any number below the limit
    const char* message;
  } cases[] = {
      {{"--until", "win", "--steps", "40"},
       false,
       1,
       40,
       "tressrun: --until win: no win screen within 40 steps (--steps N sets the limit)\n"},
      {{"--until", "end"},
       false,
       1,
       kUntilStepsPerLevel,
       "tressrun: --until end: no win or lose screen within 30000 steps (--steps N sets the "
       "limit)\n"},
      {{"--until", "lose", "--levels", "2"}, false, 1, 2 * kUntilStepsPerLevel, "within 60000"},
      {{"--steps", "40"}, false, 0, 40, ""},  // no screen awaited: the limit is the plain end
      {{"--level", "0", "--autoplay", "reckless", "--until", "lose"}, true, 0, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    test::TestEngine t(c.game ? test::game_content() : EngineConfig{});
    if (c.game) {
      ASSERT_TRUE(t.engine.load_content().empty());
    } else {
      ASSERT_TRUE(t.engine.templates()
                      .add_text("empty", R"({"objects": [{"name": "nothing"}]})", true)
                      .empty());
    }
    const ParsedCommandLine parsed = parse_command_line(c.args);
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(c.game ? open_entry(t.engine, parsed.options)
                       : t.engine.scenes().load_now("empty"));
    HeadlessBackend backend;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_game(t.engine, backend, parsed.options), c.code);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (c.steps >= 0)
      EXPECT_EQ(t.engine.time().fixed_step_count, c.steps);
    else
      EXPECT_LT(t.engine.time().fixed_step_count, kUntilStepsPerLevel);
    if (*c.message == '\0')
      EXPECT_EQ(said, "");
    else
      EXPECT_NE(said.find(c.message), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace tr
