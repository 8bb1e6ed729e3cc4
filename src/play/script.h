// Scripted input: one touch event a line, applied before the fixed step with that index
// (counted from 0 since the game scene started). The same format is written by --record.
//   STEP down X Y    the primary touch goes down at game-view pixel (X, Y), origin bottom-left
//   STEP move X Y    it moves there
//   STEP up          it is lifted
//   STEP click NAME  the UI button whose object is named NAME is tapped (down and up on it)
// Blank lines and lines starting with # are ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/input/touch_event.h"

namespace tr {

// One line: a touch, or (with `click` set) a tap on the button of that name.
struct ScriptEvent {
  long long step = 0;
  TouchEvent touch;
  std::string click;
};

struct ScriptParseResult {
  std::vector<ScriptEvent> events;  // in file order, which is step order
  std::string error;                // "line N: ..." when the text is malformed
  bool ok() const { return error.empty(); }
};

ScriptParseResult parse_script(const std::string& text);
std::string format_script_event(const ScriptEvent& e);
// Text from a script in quotes for a message: whole when short, else its start and its length,
// so that a runaway line (megabytes without a newline) cannot flood the terminal.
std::string quoted_text(const std::string& text);

}  // namespace tr
