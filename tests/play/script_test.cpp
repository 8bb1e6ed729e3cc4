#include "play/script.h"

#include <gtest/gtest.h>

namespace tr {
namespace {

TEST(Script, ParsesEveryEventKindAndSkipsCommentsAndBlanks) {
  const auto r = parse_script(
      "# a straight run\n"
      "\n"
      "0 down 360 400\r\n"
      "  12 move 380.5 400\n"
      "12 up\n"
      "300 click NextButton\n");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.events.size(), 4u);
  EXPECT_EQ(r.events[0].touch.kind, TouchEvent::down);
  EXPECT_EQ(r.events[0].step, 0);
  EXPECT_EQ(r.events[1].touch.kind, TouchEvent::move);
  EXPECT_FLOAT_EQ(r.events[1].touch.position.x, 380.5f);
  EXPECT_EQ(r.events[2].touch.kind, TouchEvent::up);
  EXPECT_EQ(r.events[3].click, "NextButton");
  // Formatting and parsing again gives the same events (what --record relies on).
  std::string text;
  for (const auto& e : r.events)
    text += format_script_event(e) + "\n";
  const auto again = parse_script(text);
  ASSERT_TRUE(again.ok());
  ASSERT_EQ(again.events.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(again.events[i].step, r.events[i].step);
    EXPECT_EQ(again.events[i].touch, r.events[i].touch);
    EXPECT_EQ(again.events[i].click, r.events[i].click);
  }
}

TEST(Script, LinesOfOtherWhiteSpaceAreBlank) {
  // Found by fuzzing: a line of a vertical tab or a form feed has no words at all.
  const auto r = parse_script("\n# \n\v\n \f \n\t\v# note\n4 up\n");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].step, 4);
}

TEST(Script, MalformedLinesNameTheirLineNumber) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"0 down 1 2\nx down 1 2\n", "line 2:"},
      {"0 down 1\n", "line 1:"},
      {"# c\n5 jump\n", "line 2:"},
      {"0 up now\n", "line 1:"},
      {"3 up\n2 up\n", "line 2:"},
      {"-1 up\n", "line 1:"},
      {"0 move nan 3\n", "line 1:"},
      {"0 click\n", "line 1:"},
  };
  for (const auto& c : cases) {
    const auto r = parse_script(c.text);
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error.rfind(c.line, 0), 0u) << r.error;
    EXPECT_TRUE(r.events.empty());
  }
}

// A runaway line (megabytes without a newline) is quoted by its start and its length, never
// echoed whole; a short one is quoted as it is.
TEST(Script, AMessageQuotesALongLineByItsStartAndLength) {
  const std::string huge(5'000'000, 'x');
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"0 down " + huge + "\n", "\"0 down xxxx"},
      {"0 " + huge + "\n", "unknown event \"xxxx"},
      // Cut before the two-byte character that straddles the cut, never inside it.
      {"0 down " + std::string(52, 'a') + "\xc3\xa9" + huge + "\n",
       "\"0 down " + std::string(52, 'a') + "\"... (5000061 bytes)"},
      {"0 down 1\n", "\"0 down 1\""},
  };
  for (const auto& c : cases) {
    const auto r = parse_script(c.text);
    EXPECT_FALSE(r.ok());
    EXPECT_LT(r.error.size(), 300u) << r.error.substr(0, 300);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error.substr(0, 300);
  }
  EXPECT_EQ(quoted_text(huge),
            std::string("\"").append(huge, 0, 60).append("\"... (5000000 bytes)"));
}

}  // namespace
}  // namespace tr
