// tressrun: the executable. Parses the command line, loads content, opens the first scene and
// runs the application loop headless or in a window.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/entry.h"
#include "app/game_haptics.h"
#include "app/game_sounds.h"
#include "platform/app/engine.h"
#include "platform/app/platform_components.h"
#include "platform/app/scene_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_services.h"
#include "platform/core/log.h"
#include "platform/ui/notice.h"
#include "play/game_components.h"
#include "play/run_game.h"
#include "shop/look_catalogue.h"

namespace fs = std::filesystem;

namespace {

// Content sits beside the binary, in an installed share/tressrun, or in the source tree.
fs::path find_assets(const std::string& given, const char* argv0) {
  if (!given.empty()) return given;
  std::error_code ec;
  const fs::path exe = fs::canonical("/proc/self/exe", ec);
  const fs::path base = ec ? fs::path(argv0).parent_path() : exe.parent_path();
  for (const fs::path& candidate : {base / "assets", base.parent_path() / "share" / "tressrun",
                                    fs::path(TRESSRUN_SOURCE_ASSETS)})
    if (fs::exists(candidate / "project.json", ec)) return candidate;
  return TRESSRUN_SOURCE_ASSETS;
}

// The content and the game's sounds and vibrations; false (having said why) if the content is bad.
bool load_game(tr::Engine& engine) {
  auto errors = engine.load_content();
  tr::LookCatalogue::load(engine.config().assets_dir, errors);  // the shop's, checked here once
  if (!errors.empty()) {
    for (const auto& e : errors)
      std::fprintf(stderr, "tressrun: %s\n", e.to_string().c_str());
    return false;
  }
  tr::install_game_haptics(engine);
  for (const std::string& problem : tr::install_game_sounds(engine))
    std::fprintf(stderr, "tressrun: sounds: %s\n", problem.c_str());
  return true;
}

int play_headless(tr::Engine& engine, const tr::CommandLine& opt) {
  if (!opt.screenshot.empty()) {
    std::fprintf(stderr, "tressrun: --screenshot needs the window; drop --headless\n");
    return 2;
  }
  if (!tr::open_entry(engine, opt)) return 2;
  tr::HeadlessBackend headless;
  return tr::run_game(engine, headless, opt);
}

int play_in_window(tr::Engine& engine, const tr::CommandLine& opt) {
  // The window: opened before the first scene loads, so the scene sees the window's services.
  tr::SdlBackendOptions window_options;
  window_options.fullscreen = opt.fullscreen;
  tr::SdlBackend window(window_options);
  std::string problem;
  if (!window.open(problem)) {
    std::fprintf(stderr, "tressrun: %s\n", problem.c_str());
    return 1;
  }
  engine.set_services(std::make_unique<tr::SdlServices>());
  // Sound is a nicety: without a device the game plays on, silent.
  tr::SdlAudio audio;
  if (!audio.open(engine.audio(), problem)) tr::log_info(problem);
  if (!tr::open_entry(engine, opt)) return 2;
  // The log has said why already; the player sees it too, in every scene.
  if (const auto& why = engine.store().not_saving())
    engine.scenes().keep_on_load(
        tr::show_notice(*engine.scenes().active(), "Progress is not being saved:\n" + *why));

  tr::RunHooks hooks;
  // Minimised or unfocused, the game and its sound pause (and a finger held down is let go).
  // The trace notes both moments, so a pause can be counted in steps.
  window.on_visibility = [&](bool shown) {
    engine.note(shown ? "shown" : "hidden");
    engine.social().notify_visibility(shown);
    audio.set_paused(!shown);
  };
  const bool screenshot = !opt.screenshot.empty();
  // Steps are numbered from 0, as the trace numbers them: the shot is the frame of step N.
  hooks.after_step = [&](long long steps_run) {
    if (screenshot && steps_run == opt.screenshot_step + 1)
      window.request_screenshot(opt.screenshot);
  };
  using Shot = tr::SdlBackend::ScreenshotState;
  hooks.stop_after_frame = [&] {
    const Shot shot = window.screenshot_state();
    return shot == Shot::written || shot == Shot::failed;
  };
  const int code = tr::run_game(engine, window, opt, hooks);
  if (window.screenshot_state() == Shot::failed) {
    std::fprintf(stderr, "tressrun: %s\n", window.screenshot_error().c_str());
    return 1;
  }
  if (screenshot && window.screenshot_state() != Shot::written) {
    std::fprintf(stderr, "tressrun: the run ended before step %lld; no screenshot written\n",
                 opt.screenshot_step);
    return 1;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = tr::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tressrun: %s\n\n%s", parsed.error.c_str(), tr::usage_text().c_str());
    return 2;
  }
  const tr::CommandLine& opt = parsed.options;
  if (opt.help) {
    std::fputs(tr::usage_text().c_str(), stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("tressrun %s\n", TRESSRUN_VERSION);
    return 0;
  }
  tr::set_log_verbose(opt.verbose);

  tr::EngineConfig config;
  config.assets_dir = find_assets(opt.assets_dir, argv[0]);
  config.data_dir = opt.data_dir.empty() ? tr::default_data_dir() : fs::path(opt.data_dir);
  config.headless = opt.headless;
  tr::log_info("assets from " + config.assets_dir.string());
  tr::Engine engine(config);
  tr::register_platform_components(engine.registry());
  tr::register_game_components(engine.registry());
  if (!load_game(engine)) return 2;
  const std::string first = tr::entry_scene(opt, engine.scenes().build_list());
  if (first.empty() || !engine.templates().find_scene(first)) {
    std::fprintf(stderr, "tressrun: no scene named \"%s\"\n", first.c_str());
    return 2;
  }
  return opt.headless ? play_headless(engine, opt) : play_in_window(engine, opt);
}
