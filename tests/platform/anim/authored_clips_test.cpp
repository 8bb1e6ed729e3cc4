// The clips in assets/anim against the templates they are made for: the scissors' snip moves
// their blades and switches the cutting volume on only while the blades are nearly shut.
#include <gtest/gtest.h>

#include "anim_helpers.h"
#include "course/scissors.h"
#include "platform/anim/animation_library.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "support/test_engine.h"

namespace tr {
namespace {

TEST(AuthoredClips, ScissorsCutOnlyWhileTheirBladesAreShut) {
  EngineConfig config;
  config.assets_dir = TRESSRUN_SOURCE_ASSETS;
  test::TestEngine t(config);
  const auto errors = t.engine.load_content();
  for (const auto& e : errors)
    ADD_FAILURE() << e.to_string();
  ASSERT_TRUE(errors.empty());
  std::string why;
  const auto controller = t.engine.animations().controller("scissors", &why);
  ASSERT_NE(controller, nullptr) << why;

  Scene scene(t.engine);
  GameObject* root = scene.instantiate(*t.engine.templates().find("course/scissors"));
  ASSERT_NE(root, nullptr);
  auto& anim = root->add_component<Animator>();
  anim.set_controller(controller);
  for (const auto& state : controller->states)
    for (const auto& track : state.clip->tracks)
      EXPECT_NE(root->transform().find(track.path), nullptr) << track.path;
  BoxCollider* hit = root->get_component<scissors>()->hit.get();
  ASSERT_NE(hit, nullptr);
  Transform& front = *root->transform().find("pivot/half_front");

  // Sampled every step over two passes: the volume is on exactly while the blade is within a
  // few degrees of shut, and the pose repeats each second.
  int on_steps = 0;
  for (int step = 0; step < 100; ++step) {
    t.step(scene);
    const float open = test::degrees_between(front.local_rotation(), Rotation());
    if (hit->enabled()) {
      ++on_steps;
      EXPECT_LT(open, 8) << "cutting while open, step " << step;
    } else if (open < 2) {
      ADD_FAILURE() << "shut but not cutting, step " << step;
    }
  }
  EXPECT_EQ(on_steps, 2 * 13);  // from 0.45 s to 0.71 s of each second, 13 steps of 0.02 s
}

}  // namespace
}  // namespace tr
