// Any text as a template or scene file loads, or is refused with errors; building a loaded
// one into a scene never crashes, never runs out of stack and never fills memory. The input is
// the template "fuzz" (or, if it reads as no template, the scene "fuzz") beside two fixed
// templates it may instance: "a", a plain one, and "b", which instances "a" twice.
#include <cstdint>
#include <string>

#include "platform/app/engine.h"
#include "platform/app/platform_components.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "play/game_components.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static bool quiet = [] {
    tr::set_log_sink([](tr::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  tr::Engine engine;
  tr::register_platform_components(engine.registry());
  tr::register_game_components(engine.registry());
  tr::TemplateLibrary& library = engine.templates();
  if (!library.add_text("a", R"({"components": [{"type": "Spinner"}]})").empty() ||
      !library.add_text("b", R"({"children": [{"instance": "@a"}, {"instance": "@a"}]})").empty())
    __builtin_trap();
  const std::string text(reinterpret_cast<const char*>(data), size);
  bool scene = false;
  if (!library.add_text("fuzz", text).empty()) {
    scene = true;
    if (!library.add_text("fuzz", text, true).empty()) return 0;
  }
  if (!library.validate(engine).empty()) return 0;
  tr::Scene s(engine);
  const tr::Template* t = scene ? library.find_scene("fuzz") : library.find("fuzz");
  if (t) s.instantiate(*t);
  return 0;
}
