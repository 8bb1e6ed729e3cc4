// The game's engine as every benchmark starts it: the source tree's content, every component
// kind registered, the content loaded. Content that does not load ends the benchmark with
// exit code 2 and the errors, since no figure from it would mean anything.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/app/engine.h"
#include "platform/app/platform_components.h"
#include "play/game_components.h"

namespace bench {

inline std::unique_ptr<tr::Engine> game_engine(bool headless) {
  tr::EngineConfig config;
  config.assets_dir = TRESSRUN_SOURCE_ASSETS;
  config.headless = headless;
  auto engine = std::make_unique<tr::Engine>(config);
  tr::register_platform_components(engine->registry());
  tr::register_game_components(engine->registry());
  const auto errors = engine->load_content();
  for (const auto& e : errors)
    std::fprintf(stderr, "the content does not load: %s\n", e.to_string().c_str());
  if (!errors.empty()) std::exit(2);
  return engine;
}

}  // namespace bench
