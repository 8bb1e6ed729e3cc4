// Hand: the tutorial hand swings about 45 % of the screen width with an amplitude of a tenth
// of it, the centre from integer divisions; the layout puts the image on that pixel column.
#include "app/Hand.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui_rect.h"
#include "support/test_engine.h"

namespace tr {
namespace {

TEST(Hand, SwingsAboutTheIntegerCentreOfTheScreenWidth) {
  struct Case {
    int width;
    float centre;
    float amplitude;
    Vec2 anchor;  // where the image is anchored in its canvas
    bool holder;  // the image sits below a plain object, as in the HUD
  } cases[] = {
      {1080, 486, 108, {0.5f, 0.5f}, false},
      {1079, 486, 107.9f, {0.5f, 0.5f}, false},
      {1080, 486, 108, {0, 0}, true},
      {720, 324, 72, {1, 0.2f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    test::TestEngine t;
    t.engine.services().set_screen_size(c.width, 1920);
    const std::string image = R"({"name": "hand", "components": [
          {"type": "UIRect", "anchored_position": [0, 250, 0], "size_delta": [120, 160, 0]},
          {"type": "Hand", "hand": "."}]})";
    t.add_template("overlay",
                   R"({"name": "canvas",
        "components": [{"type": "UIRect", "anchor_min": [0, 0, 0], "anchor_max": [1, 1, 0],
                        "size_delta": [0, 0, 0]}],
        "children": [)" +
                       (c.holder ? R"({"name": "holder", "children": [)" + image + "]}" : image) +
                       "]}");
    Scene scene(t.engine);
    GameObject* canvas = scene.instantiate(*t.engine.templates().find("overlay"));
    ASSERT_NE(canvas, nullptr);
    UIRect& hand = *canvas->get_components_in_children<Hand>().front()->hand;
    hand.anchor_min = hand.anchor_max = c.anchor;
    const Rect view{{0, 0}, {static_cast<float>(c.width), 1920}};
    canvas->get_component<UIRect>()->layout(view);
    const float y_before = hand.anchored_position.y;

    for (int step = 0; step < 80; ++step) {
      const double t_now = t.engine.time().time;
      t.step(scene);
      canvas->get_component<UIRect>()->layout(view);  // as the renderer does each frame
      const float expected = c.centre + c.amplitude * std::sin(2 * static_cast<float>(t_now));
      ASSERT_NEAR(hand.screen_rect().center().x, expected, 1e-3f) << "at t = " << t_now;
      ASSERT_NEAR(hand.screen_position().x, expected, 1e-3f);
      ASSERT_NEAR(hand.anchored_position.y, y_before, 1e-3f);
    }
  }
}

TEST(Hand, ContentWithoutTheImageIsRefused) {
  test::TestEngine t;
  ASSERT_TRUE(t.engine.templates()
                  .add_text("bad", R"({"name": "hint",
      "components": [{"type": "Hand"}]})")
                  .empty());
  const auto errors = t.engine.templates().validate(t.engine);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].object_path, "hint");
  EXPECT_EQ(errors[0].field, "Hand.hand");
}

}  // namespace
}  // namespace tr
