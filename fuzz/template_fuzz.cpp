// Any text as a template or scene file loads, or is refused with errors; building a loaded
// one into a scene never crashes.
#include <cstdint>
#include <string>

#include "common/game_components.h"
#include "platform/app/engine.h"
#include "platform/app/platform_components.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static bool quiet = [] {
    tr::set_log_sink([](tr::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  tr::Engine engine;
  tr::register_platform_components(engine.registry());
  tr::register_game_components(engine.registry());
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool scene = size > 0 && (data[0] & 1);
  auto errors = engine.templates().add_text("fuzz", text, scene);
  if (!errors.empty()) return 0;
  errors = engine.templates().validate(engine);
  if (!errors.empty()) return 0;
  tr::Scene s(engine);
  const tr::Template* t = scene ? engine.templates().find_scene("fuzz") : engine.templates().find("fuzz");
  if (t) s.instantiate(*t);
  return 0;
}
