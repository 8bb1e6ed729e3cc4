/*
 * Turns script text into step-stamped input events and prints a single event back as a line.
 * parse_script reads line by line and stops at the first malformed one, so a caller gets either
 * the whole list or an error with no events. Bad text is quoted in the error through quoted_text.
 */
#include "play/script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/core/number_text.h"

namespace tr {

namespace {

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// Refuses infinity and NaN as well. On false, out may already hold the rejected value.
bool parse_finite(const std::string& s, float& out) {
  return parse_float(s, out) && std::isfinite(out);
}

}  // namespace

std::string quoted_text(const std::string& line) {
  constexpr size_t kShown = 60;
  // The spare 20 bytes avoid cutting a line that is barely too long: 80 bytes are shown whole, 81
  // are cut to 60 or a little less.
  if (line.size() <= kShown + 20) return "\"" + line + "\"";
  size_t cut = kShown;
  // Tests the first byte left out. With a three-byte character at bytes 58 to 60, cut steps back
  // from 60 to 58 and the whole character is dropped.
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
    --cut;  // not inside a UTF-8 character
  std::string text = "\"";
  text.append(line, 0, cut).append("\"... (").append(std::to_string(line.size())).append(" bytes)");
  return text;
}

ScriptParseResult parse_script(const std::string& text) {
  ScriptParseResult result;
  std::istringstream in(text);
  std::string line;
  long long previous_step = -1;
  for (int line_no = 1; std::getline(in, line); ++line_no) {
    // Lines ending in CRLF keep the CR after getline. The splitter would skip it, but the error
    // text quotes the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank means no words by the splitter's own idea of white space (a lone form feed too).
    const auto words = split(line);
    if (words.empty() || words[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      result.events.clear();
      result.error = "line " + std::to_string(line_no) + ": " + why + ": " + quoted_text(line);
      return result;
    };
    ScriptEvent e;
    const auto [ptr, ec] =
        std::from_chars(words[0].data(), words[0].data() + words[0].size(), e.step);
    // The pointer check refuses trailing characters: "12x" reads as 12 but stops before the x.
    if (ec != std::errc() || ptr != words[0].data() + words[0].size() || e.step < 0)
      return fail("expected a step number first");
    // Equal steps are allowed, so several events can share one step and keep their file order.
    if (e.step < previous_step) return fail("steps must not go backwards");
    previous_step = e.step;
    if (words.size() < 2) return fail("expected down, move, up or click after the step");
    const std::string& kind = words[1];
    if (kind == "down" || kind == "move") {
      e.touch.kind = kind == "down" ? TouchEvent::down : TouchEvent::move;
      // The word count is tested first, so words[2] and words[3] exist when they are read.
      if (words.size() != 4 || !parse_finite(words[2], e.touch.position.x) ||
          !parse_finite(words[3], e.touch.position.y))
        return fail("expected '" + kind + " X Y' with two numbers");
    } else if (kind == "up") {
      e.touch.kind = TouchEvent::up;
      if (words.size() != 2) return fail("'up' takes nothing after it");
    } else if (kind == "click") {
      if (words.size() != 3) return fail("expected 'click NAME'");
      e.click = words[2];
    } else {
      return fail("unknown event " + quoted_text(kind));
    }
    result.events.push_back(std::move(e));
  }
  return result;
}

std::string format_script_event(const ScriptEvent& e) {
  if (!e.click.empty()) return std::to_string(e.step) + " click " + e.click;
  char buf[96];
  switch (e.touch.kind) {
    case TouchEvent::down:
    case TouchEvent::move:
      // Nine significant digits are enough for a float to read back unchanged.
      std::snprintf(buf, sizeof buf, "%lld %s %.9g %.9g", e.step,
                    e.touch.kind == TouchEvent::down ? "down" : "move", e.touch.position.x,
                    e.touch.position.y);
      return buf;
    case TouchEvent::up:
      return std::to_string(e.step) + " up";
  }
  return {};
}

}  // namespace tr
