/*
 * Turns an interactions declaration into an optional PressInteraction or an error text. The text
 * is trimmed, its name checked, and its parameters split at commas and read as name=number pairs
 * into a local copy, which reaches the caller only once everything has parsed.
 */
#include "platform/input/interaction.h"

#include <cctype>
#include <vector>

#include "platform/core/number_text.h"
#include "platform/input/names.h"

namespace tr {

namespace {

std::string_view trim(std::string_view s) {
  // The cast matters because isspace() is undefined for negative char values.
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
    s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
    s.remove_suffix(1);
  return s;
}

bool parse_number(std::string_view text, double& out) {
  return parse_double(trim(text), out);
}

// Keeps empty parts, so "a,,b" gives three and a trailing comma leaves an empty last one, which
// the parameter loop rejects.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  while (true) {
    const size_t at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

}  // namespace

bool parse_interactions(std::string_view text, std::optional<PressInteraction>& out,
                        std::string& error) {
  // Cleared first, so out is empty after a failure as well as after empty text, which counts as
  // success.
  out.reset();
  text = trim(text);
  if (text.empty()) return true;
  if (text.find(';') != std::string_view::npos) {
    error = "only one interaction per action is supported";
    return false;
  }
  const size_t open = text.find('(');
  const std::string_view name = trim(text.substr(0, open));
  if (!same_name(name, "Press")) {
    error = "unknown interaction \"" + std::string(name) + "\" (the platform offers Press)";
    return false;
  }
  PressInteraction press;
  if (open != std::string_view::npos) {
    if (text.back() != ')') {
      error = "missing ')' after the parameters";
      return false;
    }
    // The closing ')' has been checked, so the length cannot underflow. For "Press(behavior=2)",
    // 17 characters with '(' at 5, it is 17 - 5 - 2 = 10: "behavior=2".
    const std::string_view params = trim(text.substr(open + 1, text.size() - open - 2));
    for (std::string_view param :
         params.empty() ? std::vector<std::string_view>{} : split(params, ',')) {
      const size_t eq = param.find('=');
      const std::string_view key = trim(param.substr(0, eq));
      double value = 0;
      if (eq == std::string_view::npos || !parse_number(param.substr(eq + 1), value)) {
        error = "parameter \"" + std::string(trim(param)) + "\" is not name=number";
        return false;
      }
      if (same_name(key, "behavior")) {
        // Compared as a double before the cast, so 1.5 is refused rather than truncated to 1.
        if (value != 0 && value != 1 && value != 2) {
          error = "behavior must be 0 (press), 1 (release) or 2 (press and release)";
          return false;
        }
        press.behavior = static_cast<PressInteraction::Behavior>(static_cast<int>(value));
      } else if (same_name(key, "pressPoint")) {
        // Written as a negation so that a NaN, which fails every comparison, is refused too.
        if (!(value > 0 && value <= 1)) {
          error = "pressPoint must lie in (0, 1]";
          return false;
        }
        press.press_point = static_cast<float>(value);
        // Follows the press point, so pressPoint=0.8 releases at 0.6 instead of the default 0.375.
        press.release_point = press.press_point * 0.75f;
      } else {
        error = "Press has no parameter \"" + std::string(key) + "\" (behavior, pressPoint)";
        return false;
      }
    }
  }
  out = press;
  return true;
}

}  // namespace tr
