// Interactions of an input action, parsed from their declaration text ("Press(behavior=2)").
// The press interaction is the one the platform offers: behaviour 0 press only, 1 release
// only, 2 press and release; the release point is three quarters of the press point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tr {

struct PressInteraction {
  enum Behavior { press_only = 0, release_only = 1, press_and_release = 2 };
  Behavior behavior = press_only;
  float press_point = 0.5f;
  float release_point = 0.375f;
};

// Parses a declaration's interactions text: empty, or one "Press" with optional parameters
// behavior (0, 1, 2) and pressPoint (0 < p <= 1). On failure returns false and says why.
bool parse_interactions(std::string_view text, std::optional<PressInteraction>& out,
                        std::string& error);

}  // namespace tr
