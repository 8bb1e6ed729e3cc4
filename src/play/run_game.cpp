#include "play/run_game.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_input.h"
#include "play/play_session.h"

namespace tr {

namespace {

PlayOptions play_options(const CommandLine& o) {
  PlayOptions p;
  p.script_file = o.script;
  p.record_file = o.record;
  p.trace_file = o.trace;
  p.autoplay = o.autoplay;
  p.levels = o.levels;
  using U = PlayOptions::Until;
  p.until = o.until == "win"    ? U::win
            : o.until == "lose" ? U::lose
            : o.until == "end"  ? U::end
                                : U::none;
  return p;
}

}  // namespace

int run_game(Engine& engine, Backend& backend, const CommandLine& options, RunHooks hooks) {
  PlaySession session(engine, play_options(options), [](Scene& scene, const std::string& name) {
    return find_button_center(scene, name);
  });
  std::string error;
  if (!session.open(error)) {
    std::fprintf(stderr, "tressrun: %s\n", error.c_str());
    return 2;
  }

  Application app(engine, backend);
  // Recording, replaying or tracing asks for the same steps as a headless run.
  app.set_lockstep(!options.record.empty() || !options.script.empty() || !options.trace.empty() ||
                   !options.autoplay.empty());
  long long steps_run = 0;
  bool stop = false;
  // A screen that never comes must not keep the run going for ever.
  const bool awaiting = !options.until.empty();
  const long long until_limit =
      options.steps ? *options.steps : kUntilStepsPerLevel * options.levels;
  app.before_fixed_step = [&](Scene& scene, long long step) { session.before_step(scene, step); };
  app.after_fixed_step = [&](Scene& scene, long long step) {
    session.after_step(scene, step);
    ++steps_run;
    if (session.finished() || (options.steps && steps_run >= *options.steps)) stop = true;
    if (awaiting && steps_run >= until_limit) stop = true;
    if (hooks.after_step) hooks.after_step(steps_run);
  };
  app.should_stop = [&] { return stop || (hooks.stop_after_frame && hooks.stop_after_frame()); };
  // The recorder observes the input system: each touch as the game hears it, at the step it
  // reaches, whether a finger, the script or the bot made it.
  const auto recorder = engine.input().touch_events.subscribe(
      [&](const TouchEvent& touch) { session.record(touch, app.scene_step()); });
  app.run();
  engine.input().touch_events.unsubscribe(recorder);
  session.close();
  if (!session.failure().empty()) {
    std::fprintf(stderr, "tressrun: %s\n", session.failure().c_str());
    return 1;
  }
  if (awaiting && !session.finished() && steps_run >= until_limit) {
    const std::string screen = options.until == "end" ? "win or lose" : options.until;
    std::fprintf(
        stderr, "tressrun: --until %s: no %s screen within %lld steps (--steps N sets the limit)\n",
        options.until.c_str(), screen.c_str(), until_limit);
    return 1;
  }
  return 0;
}

}  // namespace tr
