/*
 * Turns the argument list into a CommandLine by looking each argument up among the flags, then the
 * words, then the numeric options. An option that takes a value consumes the argument after it,
 * even one that starts with dashes. The first error ends the walk, and options set before it stay
 * in the result, so error has to be checked before the options are used. When an option is
 * repeated, the last value wins.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/saved_progress.h"

namespace tr {

namespace {
template <class T>
bool parse_number(const std::string& text, T& out) {
  // The whole text has to be the number: "12x" stops at the x and fails, as do a leading space or
  // plus sign and a value too large for T. out can change even on failure; for "12x" it already
  // holds 12.
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}
}  // namespace

std::string usage_text() {
  return R"(usage: tressrun [options]

  --help                 show this text and exit
  --version              print the version and exit
  --headless             run without a window: no rendering, one fixed step per frame
  --fullscreen           open the window full screen
  --scene NAME           open the scene NAME instead of the first one
  --level N              go straight into play at level N (from 0)
  --steps N              stop after N fixed steps
  --data-dir DIR         keep the saved game in DIR (default: $XDG_DATA_HOME/tressrun)
  --assets DIR           read content from DIR (default: the installed assets)
  --screenshot FILE      write a PNG of the window's frame of step --screenshot-step, then exit
  --screenshot-step N    the step for --screenshot, from 0 as --trace numbers them (default 60)
  --script FILE          apply scripted touches (STEP down X Y | move X Y | up | click NAME)
  --record FILE          write every touch the game hears in the script format
  --trace FILE           write one JSON line of game state after every fixed step
  --until win|lose|end   stop at the first win screen, lose screen, or either; exit 1 if it
                         has not come within --steps (default 30000 a level)
  --autoplay STRATEGY    play by touches: straight, collect or reckless
  --levels K             with --autoplay: play K levels in a row
  --verbose              log informational messages too

Exit codes: 0 success, 2 bad usage or content, 1 other failure.
)";
}

namespace {

// Options that are there or not.
struct Flag {
  std::string_view name;
  // A pointer to member, so a new flag needs just a field and a row in the table; the help text is
  // kept separately in usage_text.
  bool CommandLine::*field;
};
constexpr Flag kFlags[] = {
    {"--help", &CommandLine::help},
    {"-h", &CommandLine::help},
    {"--version", &CommandLine::version},
    {"--headless", &CommandLine::headless},
    {"--fullscreen", &CommandLine::fullscreen},
    {"--verbose", &CommandLine::verbose},
};

// Options that take a word: where it goes, and the only words it may be (none: any).
struct Word {
  std::string_view name;
  std::string CommandLine::*field;
  std::vector<std::string_view> choices;
};
const Word kWords[] = {
    {"--scene", &CommandLine::scene, {}},
    {"--data-dir", &CommandLine::data_dir, {}},
    {"--assets", &CommandLine::assets_dir, {}},
    {"--screenshot", &CommandLine::screenshot, {}},
    {"--script", &CommandLine::script, {}},
    {"--record", &CommandLine::record, {}},
    {"--trace", &CommandLine::trace, {}},
    {"--until", &CommandLine::until, {"win", "lose", "end"}},
    {"--autoplay", &CommandLine::autoplay, {"straight", "collect", "reckless"}},
};

// "a, b or c"
std::string one_of(const std::vector<std::string_view>& choices) {
  std::string text;
  for (size_t k = 0; k < choices.size(); ++k) {
    // With win, lose and end, k = 1 adds ", " and k = 2, the last, adds " or ", giving "win, lose
    // or end".
    if (k > 0) text += k + 1 == choices.size() ? " or " : ", ";
    text += choices[k];
  }
  return text;
}

// Options that take a whole number; the error, or empty once it is set.
std::string set_number(const std::string& name, const std::string& v, CommandLine& o) {
  const std::string given = ", not \"" + v + "\"";
  if (name == "--levels") {
    // Parsed straight into the options, so a rejected 0 is left in levels beside the error.
    if (!parse_number(v, o.levels) || o.levels < 1)
      return "--levels needs a whole number >= 1" + given;
  } else if (name == "--steps" || name == "--screenshot-step") {
    // Parsed into a local first, so a rejected number leaves steps and screenshot_step as they
    // were.
    long long n = 0;
    // A run of no steps would still take one: --steps counts from 1.
    const long long least = name == "--steps" ? 1 : 0;
    if (!parse_number(v, n) || n < least)
      return name + " needs a whole number >= " + std::to_string(least) + given;
    if (name == "--steps")
      o.steps = n;
    else
      o.screenshot_step = n;
  } else {
    // Takes every name not matched above, which is --level alone as long as takes_number admits no
    // other. A numeric option added there needs its own branch here, or it would set the level.
    int n = 0;
    // The game plays no level past the last one it can save.
    if (!parse_number(v, n) || n < 0 || n > kMostLevel)
      return "--level needs a level number 0-" + std::to_string(kMostLevel) + given;
    o.level = n;
  }
  return {};
}

bool takes_number(const std::string& name) {
  return name == "--levels" || name == "--steps" || name == "--screenshot-step" ||
         name == "--level";
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  CommandLine& o = result.options;
  for (size_t i = 0; i < args.size() && result.error.empty(); ++i) {
    const std::string& a = args[i];
    // Fetches the current option's value and moves i onto it, so the loop's own ++i then steps
    // past it: for "--level 3" at i = 0, i becomes 1 here and 2 for the next round. When there is
    // no usable value it sets the error itself, so callers just break.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        result.error = a + " needs a value";
        return std::nullopt;
      }
      // An empty value would quietly mean the default (the player's own data directory, say).
      if (args[i + 1].empty()) {
        result.error = a + " needs a value, not an empty one";
        return std::nullopt;
      }
      return args[++i];
    };
    const auto flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                   [&](const Flag& f) { return f.name == a; });
    const auto word = std::find_if(std::begin(kWords), std::end(kWords),
                                   [&](const Word& w) { return w.name == a; });
    if (flag != std::end(kFlags)) {
      o.*flag->field = true;
    } else if (word != std::end(kWords)) {
      const auto v = value();
      if (!v) break;
      // Stored before the check against the choices; a word that is not among them stays in the
      // field, and the error is what marks it as bad.
      o.*word->field = *v;
      const auto& choices = word->choices;
      if (!choices.empty() && std::find(choices.begin(), choices.end(), *v) == choices.end())
        result.error = a + " takes " + one_of(choices) + ", not \"" + *v + "\"";
    } else if (takes_number(a)) {
      const auto v = value();
      if (!v) break;
      result.error = set_number(a, *v, o);
    } else {
      // Names are compared whole, so "--level=3" ends up here too, as does a bare word that no
      // option consumed.
      result.error = "unknown option \"" + a + "\"";
    }
  }
  return result;
}

}  // namespace tr
