// The command line: what each option accepts, and the message for what it refuses.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tr {
namespace {

TEST(CommandLine, RefusesWhatWouldQuietlyMeanSomethingElse) {
  const struct {
    std::vector<std::string> args;
    const char* error;  // a part of the message; "" when accepted
  } cases[] = {
      // An empty directory would mean the player's own data directory.
      {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
      {{"--assets", ""}, "--assets needs a value, not an empty one"},
      {{"--trace", ""}, "--trace needs a value, not an empty one"},
      {{"--data-dir", "d"}, ""},
      // No run takes no steps.
      {{"--steps", "0"}, "--steps needs a whole number >= 1, not \"0\""},
      {{"--steps", "1"}, ""},
      {{"--screenshot-step", "0"}, ""},
      {{"--steps", "-1"}, "--steps needs a whole number >= 1"},
      {{"--steps", "12x"}, "--steps needs a whole number >= 1, not \"12x\""},
      // A level the game could not save is no level to start at.
      {{"--level", "1000000"}, ""},
      {{"--level", "1000001"}, "--level needs a level number 0-1000000, not \"1000001\""},
      {{"--level", "99999999999"}, "--level needs a level number 0-1000000"},
      {{"--levels", "0"}, "--levels needs a whole number >= 1"},
      {{"--scene"}, "--scene needs a value"},
      {{"--bogus"}, "unknown option \"--bogus\""},
      // Words from a fixed set, and the first fault stops the reading.
      {{"--until", "never"}, "--until takes win, lose or end, not \"never\""},
      {{"--autoplay", "fast"}, "--autoplay takes straight, collect or reckless, not \"fast\""},
      {{"--autoplay", "reckless", "--until", "end"}, ""},
      {{"--levels", "x", "--bogus"}, "--levels needs a whole number >= 1, not \"x\""},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.args)
      shown += "[" + a + "] ";
    const ParsedCommandLine parsed = parse_command_line(c.args);
    if (*c.error == '\0')
      EXPECT_EQ(parsed.error, "") << shown;
    else
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << shown << parsed.error;
  }
}

TEST(CommandLine, ReadsTheValuesItAccepts) {
  const ParsedCommandLine p =
      parse_command_line({"--headless", "-h", "--level", "7", "--steps", "20", "--data-dir", "d",
                          "--until", "win", "--screenshot-step", "0", "--levels", "3"});
  ASSERT_EQ(p.error, "");
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.level, 7);
  EXPECT_EQ(p.options.steps, 20);
  EXPECT_EQ(p.options.data_dir, "d");
  EXPECT_EQ(p.options.until, "win");
  EXPECT_TRUE(p.options.help);
  EXPECT_EQ(p.options.screenshot_step, 0);
  EXPECT_EQ(p.options.levels, 3);
}

}  // namespace
}  // namespace tr
