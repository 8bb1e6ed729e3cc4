// Runs the game loop for the executable: the back-end, a script or the bot touch the game through
// the input system, the play session watches every step (and records the touches the input
// system applies), and the loop stops when the command line says so.
#pragma once

#include <functional>

namespace tr {

class Backend;
class Engine;
struct CommandLine;

struct RunHooks {
  // Told after every fixed step how many have run.
  std::function<void(long long steps)> after_step;
  // Asked after every frame; true ends the run (a screenshot was written).
  std::function<bool()> stop_after_frame;
};

// A run waiting with --until for a screen stops after this many steps per level unless --steps
// says otherwise: ten minutes of play at 50 steps a second, far beyond any level.
constexpr long long kUntilStepsPerLevel = 30000;

// Returns the process exit code: 1 also when --until's screen did not come within the limit.
int run_game(Engine& engine, Backend& backend, const CommandLine& options, RunHooks hooks = {});

}  // namespace tr
