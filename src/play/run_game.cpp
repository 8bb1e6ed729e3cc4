#include "play/run_game.h"

#include <cstdio>
#include <memory>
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

void route_touches_to_ui(Engine& engine) {
  // A release carries no position: the UI hears it where the touch last was.
  auto last_touch = std::make_shared<Vec2>(0);
  engine.input().touch_events.subscribe([&engine, last_touch](const TouchEvent& e) {
    Scene* scene = engine.scenes().active();
    if (e.kind != TouchEvent::up) *last_touch = e.position;
    if (!scene) return;
    const PointerKind kind = e.kind == TouchEvent::down   ? PointerKind::down
                             : e.kind == TouchEvent::move ? PointerKind::move
                                                          : PointerKind::up;
    ui_pointer(*scene, kind, *last_touch);
  });
}

int run_game(Engine& engine, Backend& backend, const CommandLine& options, RunHooks hooks) {
  route_touches_to_ui(engine);

  const TouchSink touch = touches_into(engine.input());
  PlaySession session(
      engine, play_options(options), touch,
      [](Scene& scene, const std::string& name) { return find_button_center(scene, name); });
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
  if (hooks.connect_pointer) {
    hooks.connect_pointer([&](PointerKind kind, Vec2 p) {
      const auto k = kind == PointerKind::down   ? ScriptEvent::down
                     : kind == PointerKind::move ? ScriptEvent::move
                                                 : ScriptEvent::up;
      session.record_touch(k, p, app.scene_step());
      touch(k, p);
    });
  }
  app.run();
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
