// Runs the game loop for the executable: touches from the window or a script reach the input
// system and the UI by the same path, the play session watches every step, and the loop stops
// when the command line says so.
#pragma once

#include <functional>

namespace tr {

class Backend;
class Engine;
class Application;
struct CommandLine;

struct RunHooks {
  // Asked after every fixed step with the steps run so far; true ends the run (screenshots).
  std::function<bool(Application&, long long steps)> stop_after_step;
};

// Returns the process exit code.
int run_game(Engine& engine, Backend& backend, const CommandLine& options, RunHooks hooks = {});

}  // namespace tr
