// Screen layout: anchors, pivot, position, size and scale (carried to children) in the
// 720 x 1280 game view, objects without a rectangle passing their parent's on, and the immediate
// rebuild.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace tr {
namespace {

void expect_rect(const Rect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() : scene(t.engine) {
    canvas = &scene.create_object("hud");
    canvas->add_component<Canvas>();
  }
  UIRect& add_rect(const std::string& name, Transform* parent, Vec2 anchor_min, Vec2 anchor_max,
                   Vec2 pivot, Vec2 position, Vec2 size, Vec3 scale = Vec3(1)) {
    GameObject& g = scene.create_object(name, parent ? parent : &canvas->transform());
    g.transform().set_local_scale(scale);
    auto& r = g.add_component<UIRect>();
    r.anchor_min = anchor_min;
    r.anchor_max = anchor_max;
    r.pivot = pivot;
    r.anchored_position = position;
    r.size_delta = size;
    return r;
  }
  void layout() { scene.system<UiSystem>().layout(ui_view_rect(scene)); }

  test::TestEngine t;
  Scene scene;
  GameObject* canvas = nullptr;
};

TEST_F(LayoutTest, AnchorsPivotPositionSizeAndScale) {
  struct Case {
    const char* name;
    Vec2 anchor_min, anchor_max, pivot, position, size;
    Vec3 scale;
    Vec2 min, max;
  };
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       Vec3(1),
       {310, 615},
       {410, 665}},
      {"top right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {100, 50},
       Vec3(1),
       {610, 1210},
       {710, 1260}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       Vec3(1),
       {20, 20},
       {700, 1260}},
      {"stretched across, moved up",
       {0, 0.5f},
       {1, 0.5f},
       {0.5f, 0.5f},
       {0, 100},
       {0, 80},
       Vec3(1),
       {0, 700},
       {720, 780}},
      {"scaled about a bottom-left pivot",
       {0, 0},
       {0, 0},
       {0, 0},
       {30, 40},
       {50, 60},
       Vec3(2, 0.5f, 1),
       {30, 40},
       {130, 70}},
      {"scaled about a centre pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 100},
       Vec3(0.5f, 0.5f, 1),
       {335, 615},
       {385, 665}},
      {"pivot off centre with scale",
       {0.5f, 0},
       {0.5f, 0},
       {0.25f, 1},
       {0, 300},
       {200, 100},
       Vec3(1.5f, 2, 1),
       {285, 100},
       {585, 300}},
      {"flipped by a negative scale",
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 100},
       {50, 50},
       Vec3(-1, 1, 1),
       {50, 100},
       {100, 150}},
  };
  std::vector<UIRect*> rects;
  for (const Case& c : cases)
    rects.push_back(&add_rect(c.name, nullptr, c.anchor_min, c.anchor_max, c.pivot, c.position,
                              c.size, c.scale));
  layout();
  for (size_t i = 0; i < rects.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    expect_rect(rects[i]->screen_rect(), cases[i].min, cases[i].max);
  }
}

TEST_F(LayoutTest, ProgressFillAnchoredLeftGrowsRightwardsWithItsXScale) {
  UIRect& bar =
      add_rect("bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
  // The fill spans the bar's height less 4 pixels each side, pinned to its left end.
  UIRect& fill = add_rect("fill", &bar.transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {400, -8},
                          Vec3(0.5f, 1, 1));
  layout();
  expect_rect(bar.screen_rect(), {160, 620}, {560, 660});
  expect_rect(fill.screen_rect(), {160, 624}, {360, 656});

  fill.transform().set_local_scale(Vec3(0, 1, 1));
  rebuild_layout(fill);
  expect_rect(fill.screen_rect(), {160, 624}, {160, 656});
  fill.transform().set_local_scale(Vec3(1, 1, 1));
  rebuild_layout(fill);
  expect_rect(fill.screen_rect(), {160, 624}, {560, 656});
}

TEST_F(LayoutTest, ParentScaleAndPlacementCarryToChildren) {
  UIRect& panel =
      add_rect("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 100}, Vec3(2, 2, 1));
  UIRect& child =
      add_rect("child", &panel.transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20});
  layout();
  expect_rect(panel.screen_rect(), {100, 200}, {500, 400});
  // The parent's scale scales the child about the parent's pivot: twice its size, and its
  // 10-pixel inset from the corner becomes 20.
  expect_rect(child.screen_rect(), {380, 340}, {480, 380});
  EXPECT_EQ(child.space().scale, Vec2(2, 2));
  // Moving the child to a screen point accounts for the parent's scale.
  child.set_screen_position(Vec2(300, 300));
  EXPECT_EQ(child.screen_position(), Vec2(300, 300));
  expect_rect(child.screen_rect(), {200, 260}, {300, 300});
}

TEST_F(LayoutTest, ObjectsWithoutARectPassTheirParentsRectOn) {
  UIRect& panel = add_rect("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300});
  GameObject& group = scene.create_object("group", &panel.transform());
  UIRect& inner =
      add_rect("inner", &group.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  // And straight under a canvas without a rectangle of its own: the whole view.
  GameObject& bare = scene.create_object("bare", &canvas->transform());
  UIRect& full = add_rect("full", &bare.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  layout();
  expect_rect(inner.screen_rect(), {110, 110}, {390, 390});
  expect_rect(full.screen_rect(), {0, 0}, {720, 1280});
}

TEST_F(LayoutTest, RebuildLayoutIsImmediateAndRefreshesStaleAncestors) {
  UIRect& panel = add_rect("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200});
  UIRect& child = add_rect("child", &panel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                           {0, 0}, {20, 20});
  layout();
  expect_rect(child.screen_rect(), {90, 90}, {110, 110});
  // The parent moves; nothing lays out until the child's rebuild, which must see the move.
  panel.anchored_position = Vec2(300, 0);
  expect_rect(child.screen_rect(), {90, 90}, {110, 110});
  rebuild_layout(child);
  expect_rect(child.screen_rect(), {390, 90}, {410, 110});
}

TEST_F(LayoutTest, ScreenPositionMovesThePivotToAPixel) {
  UIRect& panel = add_rect("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UIRect& hand = add_rect("hand", &panel.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 330},
                          {130, 150});
  // Asked before any frame has laid the UI out (a component's first step), it is right.
  EXPECT_EQ(hand.screen_position(), Vec2(360, 330));
  hand.set_screen_position(Vec2(400, 500));
  EXPECT_EQ(hand.anchored_position, Vec2(40, 500));
  expect_rect(hand.screen_rect(), {335, 425}, {465, 575});
  layout();  // and the next frame's layout keeps it there
  expect_rect(hand.screen_rect(), {335, 425}, {465, 575});
  hand.set_screen_position(Vec2(std::nanf(""), 0));  // refused, not a NaN on screen
  EXPECT_EQ(hand.screen_position(), Vec2(400, 500));
}

TEST_F(LayoutTest, ViewSizeComesFromTheScreenAndCanvasesOrderBySortOrder) {
  t.engine.services().set_screen_size(1080, 1920);
  UIRect& full = add_rect("full", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject& top = scene.create_object("top");
  top.add_component<Canvas>().sort_order = 5;
  GameObject& below = scene.create_object("below");
  below.add_component<Canvas>().sort_order = -1;
  // A canvas inside a canvas draws as part of the outer one.
  scene.create_object("nested", &canvas->transform()).add_component<Canvas>();
  const auto& order = scene.system<UiSystem>().layout(ui_view_rect(scene));
  expect_rect(full.screen_rect(), {0, 0}, {1080, 1920});
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0]->game_object().name(), "below");
  EXPECT_EQ(order[1]->game_object().name(), "hud");
  EXPECT_EQ(order[2]->game_object().name(), "top");
  top.set_active(false);
  EXPECT_EQ(scene.system<UiSystem>().layout(ui_view_rect(scene)).size(), 2u);
}

// Rectangles that keep to the safe area sit inside the screen's insets, at every edge and
// corner; those that do not (an overlay's dimming) still cover the whole view.
TEST_F(LayoutTest, SafeAreaRectanglesKeepInsideTheInsets) {
  t.engine.services().set_screen_size(720, 1558);
  t.engine.services().set_safe_area({10, 90, 20, 60});  // left, top, right, bottom
  struct Case {
    const char* name;
    Vec2 anchor_min, anchor_max, pivot, position, size;
    bool safe;
    Vec2 min, max;
  } cases[] = {
      {"top left", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50}, true, {10, 1418}, {110, 1468}},
      {"top right", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, true, {600, 1418}, {700, 1468}},
      {"bottom centre",
       {0.5f, 0},
       {0.5f, 0},
       {0.5f, 0},
       {0, 30},
       {100, 50},
       true,
       {305, 90},
       {405, 140}},
      {"stretched, safe",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       true,
       {10, 60},
       {700, 1468}},
      {"stretched overlay",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       false,
       {0, 0},
       {720, 1558}},
  };
  for (const Case& c : cases) {
    UIRect& r = add_rect(c.name, nullptr, c.anchor_min, c.anchor_max, c.pivot, c.position, c.size);
    r.safe_area = c.safe;
    layout();
    SCOPED_TRACE(c.name);
    expect_rect(r.screen_rect(), c.min, c.max);
  }
  // Inside a scaled parent the safe area is still the screen's.
  UIRect& parent =
      add_rect("scaled", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, Vec3(2, 2, 1));
  UIRect& child = add_rect("inside", &parent.transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
  child.safe_area = true;
  layout();
  expect_rect(child.screen_rect(), {680, 1448}, {700, 1468});
}

}  // namespace
}  // namespace tr
