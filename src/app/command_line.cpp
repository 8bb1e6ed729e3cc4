#include "app/command_line.h"

#include <charconv>
#include <string>

#include "common/saved_progress.h"

namespace tr {

namespace {
template <class T>
bool parse_number(const std::string& text, T& out) {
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

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  CommandLine& o = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = a + " needs a value";
        return false;
      }
      // An empty value would quietly mean the default (the player's own data directory, say).
      if (args[i + 1].empty()) {
        result.error = a + " needs a value, not an empty one";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--fullscreen")
      o.fullscreen = true;
    else if (a == "--verbose")
      o.verbose = true;
    else if (a == "--scene") {
      if (!value(o.scene)) break;
    } else if (a == "--data-dir") {
      if (!value(o.data_dir)) break;
    } else if (a == "--assets") {
      if (!value(o.assets_dir)) break;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (a == "--script") {
      if (!value(o.script)) break;
    } else if (a == "--record") {
      if (!value(o.record)) break;
    } else if (a == "--trace") {
      if (!value(o.trace)) break;
    } else if (a == "--until") {
      if (!value(o.until)) break;
      if (o.until != "win" && o.until != "lose" && o.until != "end") {
        result.error = "--until takes win, lose or end, not \"" + o.until + "\"";
        break;
      }
    } else if (a == "--autoplay") {
      if (!value(o.autoplay)) break;
      if (o.autoplay != "straight" && o.autoplay != "collect" && o.autoplay != "reckless") {
        result.error = "--autoplay takes straight, collect or reckless, not \"" + o.autoplay + "\"";
        break;
      }
    } else if (a == "--levels") {
      if (!value(v)) break;
      if (!parse_number(v, o.levels) || o.levels < 1) {
        result.error = "--levels needs a whole number >= 1, not \"" + v + "\"";
        break;
      }
    } else if (a == "--steps" || a == "--screenshot-step") {
      if (!value(v)) break;
      long long n = 0;
      // A run of no steps would still take one: --steps counts from 1.
      const long long least = a == "--steps" ? 1 : 0;
      if (!parse_number(v, n) || n < least) {
        result.error =
            a + " needs a whole number >= " + std::to_string(least) + ", not \"" + v + "\"";
        break;
      }
      if (a == "--steps")
        o.steps = n;
      else
        o.screenshot_step = n;
    } else if (a == "--level") {
      if (!value(v)) break;
      int n = 0;
      // The game plays no level past the last one it can save.
      if (!parse_number(v, n) || n < 0 || n > kMostLevel) {
        result.error =
            "--level needs a level number 0-" + std::to_string(kMostLevel) + ", not \"" + v + "\"";
        break;
      }
      o.level = n;
    } else {
      result.error = "unknown option \"" + a + "\"";
      break;
    }
  }
  return result;
}

}  // namespace tr
