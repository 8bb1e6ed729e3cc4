// Debug drawing reaches every live component of the active objects, in tree order, and nothing
// else.
#include "platform/render/debug_draw.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace tr {
namespace {

// Draws at a place and in a colour taken from x, so each line and sphere collected tells which
// marker it came from.
class Marker : public Component {
 public:
  float x = 0;
  void on_debug_draw(DebugDraw& d) override {
    d.set_color({x, 0, 0, 1});
    d.line(Vec3(x), Vec3(x + 1));
    d.wire_sphere(Vec3(x), 0.5f);
  }
};

TEST(DebugDraw, CollectsFromLiveComponentsOfActiveObjectsInTreeOrder) {
  test::TestEngine t;
  Scene scene(t.engine);
  GameObject& a = scene.create_object("a");
  GameObject& a_child = scene.create_object("a_child", &a.transform());
  GameObject& b = scene.create_object("b");
  GameObject& hidden = scene.create_object("hidden");
  a.add_component<Marker>().x = 1;
  a_child.add_component<Marker>().x = 2;
  b.add_component<Marker>().x = 3;
  b.add_component<Marker>().x = 4;
  hidden.add_component<Marker>().x = 5;
  hidden.set_active(false);
  // Index 1 is the marker with x 4: the one with x 3 must stay live, as the third line is expected
  // to start there.
  b.get_components<Marker>()[1]->set_enabled(false);

  DebugDraw d;
  collect_debug_draw(scene, d);
  // Of the five markers, 4 is disabled and 5 sits on an inactive object, which leaves 1, 2 and 3
  // in that order.
  ASSERT_EQ(d.lines().size(), 3u);
  EXPECT_EQ(d.lines()[0].a, Vec3(1));
  EXPECT_EQ(d.lines()[1].a, Vec3(2));
  EXPECT_EQ(d.lines()[2].a, Vec3(3));
  EXPECT_EQ(d.lines()[2].color, (ColorRGBA{3, 0, 0, 1}));
  ASSERT_EQ(d.spheres().size(), 3u);
  EXPECT_EQ(d.spheres()[1].center, Vec3(2));

  d.clear();
  EXPECT_TRUE(d.lines().empty() && d.spheres().empty());
}

}  // namespace
}  // namespace tr
