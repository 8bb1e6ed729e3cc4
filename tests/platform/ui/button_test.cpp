// Buttons through the pointer: a press and release inside fires once, a release outside does
// not, inactive and non-interactable buttons are skipped, the topmost button wins, and a
// button can be found by name for scripted clicks.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scene/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_rect.h"
#include "support/test_engine.h"

namespace tr {
namespace {

class Counter : public Component {
 public:
  int hits = 0, other = 0;
  void hit() { ++hits; }
  void other_hit() { ++other; }
};

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() : scene(t.engine) {
    t.engine.registry()
        .add<Counter>("Counter")
        .method("Hit", &Counter::hit)
        .method("OtherHit", &Counter::other_hit);
    GameObject& target = scene.create_object("target");
    counter = &target.add_component<Counter>();
    canvas = &scene.create_object("hud");
    canvas->add_component<Canvas>();
  }
  // A button centred at `center` of the given size, calling `method` on the counter.
  Button& add_button(const std::string& name, Vec2 center, Vec2 size,
                     const std::string& method = "Hit", Transform* parent = nullptr) {
    GameObject& g = scene.create_object(name, parent ? parent : &canvas->transform());
    auto& r = g.add_component<UIRect>();
    r.anchor_min = r.anchor_max = Vec2(0);
    r.anchored_position = center;
    r.size_delta = size;
    auto& b = g.add_component<Button>();
    b.target = &counter->game_object();
    b.method = method;
    return b;
  }
  void tap(Vec2 down, Vec2 up) {
    ui_touch(scene, {TouchEvent::down, down});
    ui_touch(scene, {TouchEvent::up, up});
  }

  test::TestEngine t;
  Scene scene;
  GameObject* canvas = nullptr;
  Counter* counter = nullptr;
};

TEST_F(ButtonTest, PressAndReleaseInsideFiresOnceAndOutsideDoesNot) {
  Button& b = add_button("next", {360, 400}, {200, 100});
  EXPECT_TRUE(ui_touch(scene, {TouchEvent::down, {300, 380}}));
  EXPECT_TRUE(b.pressed());
  EXPECT_EQ(counter->hits, 0);  // nothing until the release
  EXPECT_TRUE(ui_touch(scene, {TouchEvent::move, {420, 430}}));
  EXPECT_TRUE(ui_touch(scene, {TouchEvent::up, {420, 430}}));
  EXPECT_EQ(counter->hits, 1);
  EXPECT_FALSE(b.pressed());
  // A second up with no press in between does nothing.
  EXPECT_FALSE(ui_touch(scene, {TouchEvent::up, {420, 430}}));
  EXPECT_EQ(counter->hits, 1);

  // Pressed inside, dragged out (the button lets go of its pressed look), released outside.
  ui_touch(scene, {TouchEvent::down, {360, 400}});
  ui_touch(scene, {TouchEvent::move, {360, 600}});
  EXPECT_FALSE(b.pressed());
  ui_touch(scene, {TouchEvent::move, {360, 410}});
  EXPECT_TRUE(b.pressed());
  ui_touch(scene, {TouchEvent::up, {360, 600}});
  EXPECT_EQ(counter->hits, 1);

  // Pressed outside and released inside: not a click either.
  EXPECT_FALSE(ui_touch(scene, {TouchEvent::down, {100, 100}}));
  ui_touch(scene, {TouchEvent::up, {360, 400}});
  EXPECT_EQ(counter->hits, 1);

  // The edge of the rectangle counts as inside.
  tap({260, 350}, {460, 450});
  EXPECT_EQ(counter->hits, 2);
}

TEST_F(ButtonTest, InactiveDisabledAndNonInteractableButtonsAreIgnored) {
  Button& hidden = add_button("hidden", {100, 100}, {100, 100});
  hidden.game_object().set_active(false);
  Button& off = add_button("off", {300, 100}, {100, 100});
  off.set_enabled(false);
  Button& locked = add_button("locked", {500, 100}, {100, 100});
  locked.interactable = false;
  GameObject& group = scene.create_object("group", &canvas->transform());
  add_button("under_hidden_group", {100, 300}, {100, 100}, "Hit", &group.transform());
  group.set_active(false);
  for (Vec2 p : {Vec2(100, 100), Vec2(300, 100), Vec2(500, 100), Vec2(100, 300)}) {
    EXPECT_FALSE(ui_touch(scene, {TouchEvent::down, p}));
    ui_touch(scene, {TouchEvent::up, p});
  }
  EXPECT_EQ(counter->hits, 0);

  // A button hidden between the press and the release does not fire.
  Button& b = add_button("b", {600, 600}, {100, 100});
  ui_touch(scene, {TouchEvent::down, {600, 600}});
  b.game_object().set_active(false);
  ui_touch(scene, {TouchEvent::up, {600, 600}});
  EXPECT_EQ(counter->hits, 0);
  // Nor one removed in between.
  Button& gone = add_button("gone", {600, 900}, {100, 100});
  ui_touch(scene, {TouchEvent::down, {600, 900}});
  scene.destroy(gone.game_object());
  scene.end_frame();
  EXPECT_FALSE(ui_touch(scene, {TouchEvent::up, {600, 900}}));
  EXPECT_EQ(counter->hits, 0);
}

TEST_F(ButtonTest, TopmostButtonWins) {
  // Later siblings and children draw over earlier ones, and a higher canvas over a lower one.
  add_button("back", {360, 640}, {400, 400}, "OtherHit");
  Button& front = add_button("front", {360, 640}, {100, 100});
  tap({360, 640}, {360, 640});
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(counter->other, 0);
  tap({200, 500}, {200, 500});  // outside the front one: the back one
  EXPECT_EQ(counter->other, 1);

  // A child button is laid out from the front one's corner (310, 590) and drawn over it.
  add_button("child", {20, 20}, {40, 40}, "OtherHit", &front.game_object().transform());
  tap({360, 640}, {360, 640});
  EXPECT_EQ(counter->hits, 2);
  tap({330, 610}, {330, 610});
  EXPECT_EQ(counter->hits, 2);
  EXPECT_EQ(counter->other, 2);

  GameObject& overlay = scene.create_object("overlay");
  overlay.add_component<Canvas>().sort_order = 1;
  add_button("modal", {360, 640}, {720, 1280}, "OtherHit", &overlay.transform());
  const int other = counter->other;
  tap({360, 640}, {360, 640});
  EXPECT_EQ(counter->hits, 2);
  EXPECT_EQ(counter->other, other + 1);
}

TEST_F(ButtonTest, FindButtonCenterByNameOrPath) {
  GameObject& win = scene.create_object("win", &canvas->transform());
  add_button("NextButton", {360, 440}, {420, 130}, "Hit", &win.transform());
  const auto center = find_button_center(scene, "NextButton");
  ASSERT_TRUE(center.has_value());
  EXPECT_EQ(*center, Vec2(360, 440));
  EXPECT_EQ(find_button_center(scene, "hud/win/NextButton"), center);
  tap(*center, *center);
  EXPECT_EQ(counter->hits, 1);

  EXPECT_FALSE(find_button_center(scene, "NoSuchButton").has_value());
  EXPECT_FALSE(find_button_center(scene, "hud/win").has_value());  // not a button
  win.set_active(false);
  EXPECT_FALSE(find_button_center(scene, "NextButton").has_value());
  EXPECT_FALSE(find_button_center(scene, "hud/win/NextButton").has_value());
}

TEST_F(ButtonTest, ClickWithoutAnAnsweringTargetWarnsAndReportsIt) {
  std::vector<std::string> warnings;
  LogSink previous = set_log_sink([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::warning) warnings.emplace_back(m);
  });
  Button& b = add_button("b", {100, 100}, {50, 50}, "Nope");
  EXPECT_FALSE(b.click());
  b.target.reset();
  EXPECT_FALSE(b.click());
  set_log_sink(previous);
  EXPECT_EQ(warnings, (std::vector<std::string>{"button b: nothing on target answers to \"Nope\"",
                                                "button b: no target for \"Nope\""}));
  b.method = "Hit";
  b.target = &counter->game_object();
  EXPECT_TRUE(b.click());
  EXPECT_EQ(counter->hits, 1);
}

}  // namespace
}  // namespace tr
