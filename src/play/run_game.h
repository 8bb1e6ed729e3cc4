// Runs the game loop for the executable: touches from the window or a script reach the input
// system and the UI by the same path, the play session watches every step, and the loop stops
// when the command line says so.
#pragma once

#include <functional>

#include "platform/core/math.h"
#include "platform/ui/ui_input.h"

namespace tr {

class Backend;
class Engine;
class Application;
struct CommandLine;

struct RunHooks {
  // Live touches from a window: the hook stores `pointer` and calls it for every touch.
  using Pointer = std::function<void(PointerKind, Vec2)>;
  std::function<void(Pointer pointer)> connect_pointer;
  // Told after every fixed step how many have run.
  std::function<void(long long steps)> after_step;
  // Asked after every frame; true ends the run (a screenshot was written).
  std::function<bool()> stop_after_frame;
};

// Lets the UI hear the touches the input system applies, the same ones the game hears, so a
// tap reaches buttons by the path a finger takes. Once per engine, before its first frame.
void route_touches_to_ui(Engine& engine);

// A run waiting with --until for a screen stops after this many steps per level unless --steps
// says otherwise: ten minutes of play at 50 steps a second, far beyond any level.
constexpr long long kUntilStepsPerLevel = 30000;

// Returns the process exit code: 1 also when --until's screen did not come within the limit.
int run_game(Engine& engine, Backend& backend, const CommandLine& options, RunHooks hooks = {});

}  // namespace tr
