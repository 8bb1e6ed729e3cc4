// The shared rule by which course objects and characters leave play: passed by the camera by
// more than a margin (strictly), risen above it where the rule says so, fallen below a height
// (with or without a camera).
#include <gtest/gtest.h>

#include "common/out_of_play.h"
#include "common/tags.h"
#include "support/test_engine.h"

namespace tr {
namespace {

TEST(OutOfPlay, PassedRisenOrFallenByEachRule) {
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& camera = scene.create_object("camera");
  camera.set_tag(tags::MainCamera);
  camera.transform().set_position(Vec3(0, 10, 50));

  const OutOfPlay level_with{.behind = 0};
  const OutOfPlay ten_behind{.behind = 10, .fallen_below = -5};
  const OutOfPlay over_the_top{.behind = 0, .fallen_below = -8, .above_camera = true};
  struct Case {
    const char* what;
    OutOfPlay rule;
    Vec3 at;
    bool out;
  };
  const Case cases[] = {
      {"ahead of the camera", level_with, {0, 0, 50.5f}, false},
      {"level with the camera", level_with, {0, 0, 50}, false},
      {"just behind it", level_with, {0, 0, 49.9f}, true},
      {"exactly the margin behind", ten_behind, {0, 0, 40}, false},
      {"past the margin", ten_behind, {0, 0, 39.9f}, true},
      {"fallen ahead of the camera", ten_behind, {0, -5.1f, 80}, true},
      {"at the fall line", ten_behind, {0, -5, 80}, false},
      {"no fall line in the rule", level_with, {0, -1000, 80}, false},
      {"above the camera, not in the rule", ten_behind, {0, 12, 80}, false},
      {"above the camera", over_the_top, {0, 12, 80}, true},
      {"at the camera's height", over_the_top, {0, 10, 80}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(out_of_play(scene, c.at, c.rule), c.out);
  }

  // Without a camera nothing is passed, but a fall still counts.
  scene.destroy(camera);
  scene.end_frame();
  EXPECT_FALSE(out_of_play(scene, Vec3(0, 0, -1000), level_with));
  EXPECT_TRUE(out_of_play(scene, Vec3(0, -6, 0), ten_behind));
}

}  // namespace
}  // namespace tr
