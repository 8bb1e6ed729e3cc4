// tressrun in a web page: loads the content packed into the page's data, opens the canvas and
// runs one application frame in each of the browser's animation frames. The page asks
// tressrun_snapshot() for the game's state (the fields of a trace line) to show it is playing.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game_haptics.h"
#include "app/game_sounds.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/app/platform_components.h"
#include "platform/app/scene_manager.h"
#include "platform/backend/web/web_audio.h"
#include "platform/backend/web/web_backend.h"
#include "platform/backend/web/web_services.h"
#include "platform/backend/web/web_store.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "play/autoplay.h"
#include "play/game_components.h"
#include "play/trace.h"
#include "shop/look_catalogue.h"

namespace {

// The page shows what went wrong in place of the game, and says when the title is up.
// clang-format off
EM_JS(void, tr_page_failed, (const char* message), {
  if (Module.tressrunFailed) Module.tressrunFailed(UTF8ToString(message));
});
// clang-format on
// clang-format off
EM_JS(void, tr_page_ready, (), {
  if (Module.tressrunReady) Module.tressrunReady();
});
// clang-format on

// Everything lives for the page's life: main() returns while the frames go on.
struct WebGame {
  std::unique_ptr<tr::Engine> engine;
  tr::WebBackend backend;
  tr::WebAudio audio;
  std::unique_ptr<tr::Application> app;
  std::unique_ptr<tr::Autoplay> bot;  // plays in the finger's place once a tool asks
  std::vector<std::string> events;    // noted since the page last asked, the first 1000 kept
  bool ready = false;
};

WebGame* game = nullptr;

void fail(const std::string& message) {
  std::fprintf(stderr, "tressrun: %s\n", message.c_str());
  tr_page_failed(message.c_str());
}

void frame() {
  if (!game->app->run_once()) {
    emscripten_cancel_main_loop();
    return;
  }
  if (!game->ready) {
    game->ready = true;
    tr_page_ready();
  }
}

}  // namespace

// The state after the last fixed step as one JSON object, the format of a trace line, with the
// events noted since the previous call. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tressrun_snapshot() {
  static std::string text;
  tr::Scene* scene = game && game->engine ? game->engine->scenes().active() : nullptr;
  if (!scene) return "null";
  text = tr::trace_line(game->app->scene_step(), scene->name(), tr::take_snapshot(*scene),
                        game->events);
  game->events.clear();
  return text.c_str();
}

// The game's bot takes the finger from the next step on, through the same input as a touch:
// "straight", "collect" or "reckless". For tools and tests; 0 for an unknown strategy.
extern "C" EMSCRIPTEN_KEEPALIVE int tressrun_autoplay(const char* strategy) {
  std::unique_ptr<tr::Autoplay> bot = tr::Autoplay::make(strategy);
  if (!game || !bot) return 0;
  game->bot = std::move(bot);
  return 1;
}

// Writes the store's values, the game's progress as of its last save point, in one piece: the
// page calls it as it goes away. JavaScript runs between frames, so never inside a step.
extern "C" EMSCRIPTEN_KEEPALIVE void tressrun_save() {
  if (game && game->engine) game->engine->store().save();
}

int main() {
  game = new WebGame;
  tr::EngineConfig config;
  config.assets_dir = "/assets";  // packed into the page's data
  config.headless = false;
  game->engine = std::make_unique<tr::Engine>(config);
  tr::Engine& engine = *game->engine;
  engine.store() = tr::KeyValueStore(tr::local_storage_medium("tressrun/save"));
  engine.store().load();
  tr::register_platform_components(engine.registry());
  tr::register_game_components(engine.registry());
  auto errors = engine.load_content();
  tr::LookCatalogue::load(engine.config().assets_dir, errors);  // the shop's, checked here once
  if (!errors.empty()) {
    for (const auto& e : errors)
      std::fprintf(stderr, "tressrun: %s\n", e.to_string().c_str());
    fail(errors.front().to_string());
    return 2;
  }
  for (const std::string& problem : tr::install_game_sounds(engine))
    std::fprintf(stderr, "tressrun: sounds: %s\n", problem.c_str());
  tr::install_game_haptics(engine);
  std::string problem;
  if (!game->backend.open(problem)) {
    fail(problem);
    return 1;
  }
  engine.set_services(std::make_unique<tr::WebServices>());
  // Sound is a nicety: without Web Audio the game plays on, silent.
  if (!game->audio.open(engine.audio(), problem)) tr::log_info(problem);
  const auto& build_list = engine.scenes().build_list();
  if (build_list.empty() || !engine.scenes().load_now(build_list.front())) {
    fail("the first scene cannot be loaded");
    return 2;
  }

  // A hidden page pauses the game and its sound, as a minimised window does; a phone may end a
  // hidden page without warning, so the progress is written as it goes.
  game->backend.on_visibility = [&engine](bool shown) {
    engine.note(shown ? "shown" : "hidden");
    engine.social().notify_visibility(shown);
    game->audio.set_paused(!shown);
    if (!shown) engine.store().save();
  };

  game->app = std::make_unique<tr::Application>(engine, game->backend);
  engine.enable_notes(true);
  game->app->before_fixed_step = [&engine](tr::Scene& scene, long long step) {
    if (game->bot) game->bot->step(scene, step, engine.input());
  };
  game->app->after_fixed_step = [](tr::Scene&, long long) {
    std::vector<std::string> notes = game->engine->take_notes();
    if (game->events.size() < 1000)
      game->events.insert(game->events.end(), notes.begin(), notes.end());
  };
  // Each animation frame, at the display's own rate.
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
