// A headless engine for tests: platform and game components registered, content from text, and
// helpers to step a scene as the application loop would.
#pragma once

#include <string>

#include "platform/app/engine.h"
#include "platform/app/platform_components.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "play/game_components.h"

namespace tr::test {

class TestEngine {
 public:
  explicit TestEngine(EngineConfig config = {}) : engine(std::move(config)) {
    register_platform_components(engine.registry());
    register_game_components(engine.registry());
  }

  // Adds a template from JSON text; fails the test on content errors.
  const Template& add_template(const std::string& name, const std::string& json);
  // Runs n fixed steps, each followed by a frame of one step's length.
  void step(Scene& scene, int n = 1);

  Engine engine;
};

// The game's own content from the source tree, the store in memory.
inline EngineConfig game_content() {
  EngineConfig c;
  c.assets_dir = TRESSRUN_SOURCE_ASSETS;
  return c;
}

}  // namespace tr::test
