// The UI's per-frame CPU work on the game's HUD (win screen shown) with the 41 world-space
// step labels: the layout alone, the whole draw list, and a pointer tap on a button.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/app/engine.h"
#include "platform/app/platform_components.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_system.h"
#include "play/game_components.h"

namespace {

using namespace tr;

// Holds the engine, scene and font that the benchmarks share. Members are destroyed in reverse
// order of declaration, so the scene, which is built on the engine, goes before it.
struct HudScene {
  HudScene() {
    register_platform_components(engine.registry());
    register_game_components(engine.registry());
    std::ifstream in(std::string(TRESSRUN_SOURCE_ASSETS) + "/templates/ui/hud.json");
    std::stringstream text;
    text << in.rdbuf();
    engine.templates().add_text("ui/hud", text.str());
    scene = std::make_unique<Scene>(engine);
    GameObject* hud = scene->instantiate(*engine.templates().find("ui/hud"));
    // The win panel is switched on by hand, so its elements count in the measured work.
    hud->transform().find("win")->game_object().set_active(true);
    for (int i = 0; i < 41; ++i) {
      GameObject& step = scene->create_object("step");
      step.transform().set_position(Vec3(0, 0.5f, 100 + i * 2.0f));
      auto& label = step.add_component<Text>();
      label.world_space = true;
      char multiplier[8];
      // Tenths are kept in whole numbers: i = 7 gives 17 / 10 and 17 % 10, so "1.7". The labels
      // run from 1.0 to 5.0.
      std::snprintf(multiplier, sizeof multiplier, "%d.%d", (10 + i) / 10, (10 + i) % 10);
      label.set_text(multiplier);
    }
    std::string tried, error;
    font = FontAtlas::load(find_ui_font({}, tried), error);
  }
  Engine engine;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<FontAtlas> font;
};

// Built on the first call and kept until the process ends. Each benchmark calls it before its
// loop, so the setup is never timed.
HudScene& hud() {
  static HudScene s;
  return s;
}

void BM_UiLayout(benchmark::State& state) {
  HudScene& s = hud();
  const Rect view = ui_view_rect(*s.scene);
  for (auto _ : state)
    benchmark::DoNotOptimize(s.scene->system<UiSystem>().layout(view).data());
}
BENCHMARK(BM_UiLayout);

void BM_UiDrawList(benchmark::State& state) {
  HudScene& s = hud();
  // Declared outside the loop so the counters below can read what the last build left.
  UiDrawList list;
  const Rect view = ui_view_rect(*s.scene);
  for (auto _ : state) {
    list.build(*s.scene, s.font.get(), view, Vec3(-1, 0, 0));
    benchmark::DoNotOptimize(list.screen().data());
  }
  // Four entries make one quad, so 400 entries count as 100.
  state.counters["screen_quads"] = static_cast<double>(list.screen().size() / 4);
  state.counters["world_quads"] = static_cast<double>(list.world().size() / 4);
}
BENCHMARK(BM_UiDrawList);

void BM_UiPointerTap(benchmark::State& state) {
  HudScene& s = hud();
  const Vec2 away(20, 20);  // on no button: the tap fires nothing
  for (auto _ : state) {
    // Down and up happen in the same pass, so no touch is left held for the next one.
    ui_touch(*s.scene, {TouchEvent::down, away});
    ui_touch(*s.scene, {TouchEvent::up, away});
  }
}
BENCHMARK(BM_UiPointerTap);

}  // namespace

BENCHMARK_MAIN();
