#include "support/test_engine.h"

#include <gtest/gtest.h>

#include "platform/input/input_system.h"

namespace tr::test {

const Template& TestEngine::add_template(const std::string& name, const std::string& json) {
  auto errors = engine.templates().add_text(name, json);
  for (const auto& e : errors)
    ADD_FAILURE() << e.to_string();
  const Template* t = engine.templates().find(name);
  EXPECT_NE(t, nullptr);
  return *t;
}

void TestEngine::step(Scene& scene, int n) {
  for (int i = 0; i < n; ++i) {
    // Touches reach the game between steps, after pending starts, as in the loop.
    scene.start_pending();
    engine.input().dispatch();
    engine.run_fixed_step(scene);
    engine.run_frame(scene, engine.time().fixed_delta_time, engine.time().fixed_delta_time);
  }
}

}  // namespace tr::test
