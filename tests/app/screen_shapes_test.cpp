// The shipped title and HUD on the screens players hold: every shape from 3:4 to 9:21 with a
// notch and a home bar. What the player reads or taps stays inside the safe area, inside the
// view, and the title's buttons (the shop's too) do not overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace tr {
namespace {

struct Shape {
  int width, height;  // view units
  AppServices::Insets safe;
  const char* what;
};
const Shape kShapes[] = {
    {720, 1280, {}, "9:16"},
    {720, 1558, {0, 102, 0, 62}, "19.5:9 with a notch and a home bar"},
    {720, 1680, {0, 110, 0, 60}, "9:21"},
    {960, 1280, {0, 40, 0, 40}, "3:4 tablet"},
};

bool inside(const Rect& r, const Rect& area) {
  constexpr float kSlack = 0.01f;
  return r.min.x >= area.min.x - kSlack && r.min.y >= area.min.y - kSlack &&
         r.max.x <= area.max.x + kSlack && r.max.y <= area.max.y + kSlack;
}

bool overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string describe(const Rect& r) {
  std::string text = "(";
  text.append(std::to_string(r.min.x)).append(", ").append(std::to_string(r.min.y));
  text.append(")-(").append(std::to_string(r.max.x)).append(", ");
  text.append(std::to_string(r.max.y)).append(")");
  return text;
}

// The rectangles of the live UI that show something: a label, a picture or a button.
std::vector<UIRect*> shown_rects(Scene& scene) {
  std::vector<UIRect*> out;
  for (UIRect* r : scene.find_components<UIRect>()) {
    GameObject& g = r->game_object();
    if (!g.active_in_hierarchy()) continue;
    if (g.get_component<Text>() || g.get_component<Image>() || g.get_component<Button>())
      out.push_back(r);
  }
  return out;
}

class ScreenShapes : public ::testing::Test {
 protected:
  ScreenShapes() : t(test::game_content()) {
    const auto errors = t.engine.load_content();
    for (const auto& e : errors)
      ADD_FAILURE() << e.to_string();
  }
  Scene& open(const char* scene, const Shape& shape) {
    t.engine.services().set_screen_size(shape.width, shape.height);
    t.engine.services().set_safe_area(shape.safe);
    EXPECT_TRUE(t.engine.scenes().load_now(scene));
    Scene& s = *t.engine.scenes().active();
    t.step(s, 3);
    s.system<UiSystem>().layout(ui_view_rect(s));
    return s;
  }
  void expect_inside_safe_area(Scene& scene, const Shape& shape) {
    const Rect safe = ui_safe_rect(scene);
    const std::vector<UIRect*> rects = shown_rects(scene);
    EXPECT_GT(rects.size(), 3u);
    for (UIRect* r : rects)
      EXPECT_TRUE(inside(r->screen_rect(), safe))
          << shape.what << ": " << r->game_object().name() << " at " << describe(r->screen_rect())
          << " is outside the safe area " << describe(safe);
  }

  // The live buttons: as many as asked for, no two overlapping.
  static void expect_buttons_apart(Scene& scene, const Shape& shape, size_t count,
                                   const char* which) {
    std::vector<Button*> buttons = scene.find_components<Button>();
    EXPECT_EQ(buttons.size(), count) << which;
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const Rect a = buttons[i]->game_object().get_component<UIRect>()->screen_rect();
        const Rect b = buttons[j]->game_object().get_component<UIRect>()->screen_rect();
        EXPECT_FALSE(overlap(a, b)) << shape.what << ": " << buttons[i]->game_object().name()
                                    << " overlaps " << buttons[j]->game_object().name();
      }
  }
  test::TestEngine t;
};

TEST_F(ScreenShapes, TheTitleKeepsToTheSafeAreaAndItsButtonsApart) {
  for (const Shape& shape : kShapes) {
    Scene& title = open("title", shape);
    expect_inside_safe_area(title, shape);
    expect_buttons_apart(title, shape, 5, "start, looks, sound, music and vibration");
    // The shop open on its first tab: five cards, three tabs, back and buy.
    ASSERT_TRUE(title.find("ui/LooksButton")->get_component<Button>()->click());
    t.step(title, 1);
    title.system<UiSystem>().layout(ui_view_rect(title));
    expect_inside_safe_area(title, shape);
    expect_buttons_apart(title, shape, 10, "five cards, three tabs, back and the action");
  }
}

TEST_F(ScreenShapes, TheHudSitsAtTheSafeAreasEdges) {
  for (const Shape& shape : kShapes) {
    Scene& game = open("game", shape);
    expect_inside_safe_area(game, shape);
    // The level label and the coins hug the top of the safe area, whatever the screen's height.
    const Rect safe = ui_safe_rect(game);
    for (const char* name : {"level_label", "coin_back"}) {
      GameObject* g = game.find(std::string("hud/") + name);
      ASSERT_NE(g, nullptr) << name;
      const float gap = safe.max.y - g->get_component<UIRect>()->screen_rect().max.y;
      EXPECT_GT(gap, 0) << shape.what << ": " << name;
      EXPECT_LT(gap, 80) << shape.what << ": " << name << " is " << gap << " below the top";
    }
  }
}

}  // namespace
}  // namespace tr
