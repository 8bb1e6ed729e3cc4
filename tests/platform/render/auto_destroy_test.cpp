// AutoDestroy removes its object and children after its seconds of scaled game time.
#include "platform/render/auto_destroy.h"

#include <gtest/gtest.h>

#include "platform/scene/fields.h"
#include "support/test_engine.h"

namespace tr {
namespace {

TEST(AutoDestroy, RemovesItsObjectWithChildrenAfterItsSeconds) {
  test::TestEngine t;
  t.add_template("effect", R"({"name": "effect",
      "components": [{"type": "AutoDestroy", "seconds": 0.1}],
      "children": [{"name": "spark"}]})");
  Scene scene(t.engine);
  GameObject& holder = scene.create_object("holder");
  // Instantiating under the holder puts the effect below an object that must outlive it, so the
  // test also shows that the removal does not climb to the parent.
  Ref<GameObject> effect =
      scene.instantiate(*t.engine.templates().find("effect"), &holder.transform());
  ASSERT_TRUE(effect);
  // The child gets a reference of its own while the tree still stands, so its end can be checked
  // apart from its parent's.
  Ref<GameObject> spark = &effect->transform().find("spark")->game_object();
  t.step(scene, 4);  // 0.08 s
  EXPECT_TRUE(effect);
  t.step(scene, 1);  // 0.1 s
  EXPECT_FALSE(effect);
  EXPECT_FALSE(spark);
  EXPECT_EQ(scene.object_count(), 1u) << "the holder stays";
}

TEST(AutoDestroy, StopsWithTheClock) {
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& g = scene.create_object("fx");
  auto& a = g.add_component<AutoDestroy>();
  a.seconds = 0.05f;
  Ref<GameObject> ref = &g;
  // Ten frames of 0.02 s make 0.2 s of unscaled time, four times the 0.05 s set above, so a
  // countdown on the unscaled clock would fail here.
  for (int i = 0; i < 10; ++i)
    t.engine.run_frame(scene, 0, 0.02f);  // time scale 0: frames without game time
  EXPECT_TRUE(ref);
  t.engine.run_frame(scene, 0.06f, 0.06f);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace tr
