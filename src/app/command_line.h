// The command line of the tressrun executable, parsed into plain options.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tr {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  bool verbose = false;
  std::optional<long long> steps;
  std::optional<int> level;
  std::string data_dir;
  std::string assets_dir;
  std::string scene;
  std::string screenshot;
  long long screenshot_step = 60;
  std::string script;
  std::string record;
  std::string trace;
  std::string until;     // "", "win", "lose", "end"
  std::string autoplay;  // "", "straight", "collect", "reckless"
  int levels = 1;
};

struct ParsedCommandLine {
  CommandLine options;
  std::string error;  // non-empty: bad usage
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& args);
std::string usage_text();

}  // namespace tr
