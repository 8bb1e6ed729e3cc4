// The UI's quads before GL: drawing order and visibility, the pressed look, world-space labels
// on their objects reading left to right for the camera, steady frames allocating nothing,
// and the game's HUD laid out inside the view.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_rect.h"
#include "support/test_engine.h"

namespace tr {
namespace {

const FontAtlas& ui_font() {
  static const std::unique_ptr<FontAtlas> font = [] {
    std::string tried, error;
    auto f = FontAtlas::load(find_ui_font({}, tried), error);
    EXPECT_NE(f, nullptr) << error << " (looked at " << tried << ")";
    return f;
  }();
  return *font;
}

struct Bounds {
  Vec3 min{1e9f}, max{-1e9f};
  void add(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

Bounds bounds(const std::vector<UiVertex>& v, size_t first = 0, size_t count = ~size_t(0)) {
  Bounds b;
  for (size_t i = first; i < v.size() && i - first < count; ++i)
    b.add(v[i].position);
  return b;
}

class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() : scene(t.engine) {
    canvas = &scene.create_object("hud");
    canvas->add_component<Canvas>();
  }
  GameObject& add_ui(const std::string& name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
    GameObject& g = scene.create_object(name, parent ? parent : &canvas->transform());
    auto& r = g.add_component<UIRect>();
    r.anchor_min = r.anchor_max = Vec2(0);
    r.anchored_position = center;
    r.size_delta = size;
    return g;
  }
  void build(const Vec3& camera_right = Vec3(1, 0, 0)) {
    list.build(scene, &ui_font(), ui_view_rect(scene), camera_right);
  }

  test::TestEngine t;
  Scene scene;
  GameObject* canvas = nullptr;
  UiDrawList list;
};

TEST_F(DrawListTest, LiveImagesAndLabelsDrawInTreeOrder) {
  GameObject& back = add_ui("back", {360, 640}, {400, 200});
  back.add_component<Image>().color = {1, 0, 0, 1};
  GameObject& label = add_ui("label", {0, 0}, {0, 0}, &back.transform());
  label.get_component<UIRect>()->anchor_max = Vec2(1);
  label.add_component<Text>().set_text("GO");
  GameObject& front = add_ui("front", {360, 640}, {50, 50});
  front.add_component<Image>().color = {0, 0, 1, 1};
  build();
  const auto& v = list.screen();
  ASSERT_EQ(v.size(), 4u * 4);  // back, two glyphs, front
  EXPECT_EQ(v[0].color, pack_color({1, 0, 0, 1}));
  EXPECT_EQ(v[0].shape.x, static_cast<float>(UiPrimitive::box));
  EXPECT_EQ(v[4].shape.x, static_cast<float>(UiPrimitive::glyph));
  EXPECT_EQ(v[12].color, pack_color({0, 0, 1, 1}));
  // The label is centred in its parent's rectangle.
  const Bounds glyphs = bounds(v, 4, 8);
  EXPECT_NEAR((glyphs.min.x + glyphs.max.x) / 2, 360, 2);

  // Hidden objects, disabled components, empty text and transparent images draw nothing.
  front.set_active(false);
  back.get_component<Image>()->set_enabled(false);
  label.get_component<Text>()->set_text("");
  GameObject& clear = add_ui("clear", {100, 100}, {50, 50});
  clear.add_component<Image>().color = {1, 1, 1, 0};
  build();
  EXPECT_TRUE(list.screen().empty());
  // A canvas that is not live draws nothing below it.
  back.get_component<Image>()->set_enabled(true);
  canvas->set_active(false);
  build();
  EXPECT_TRUE(list.screen().empty());
}

TEST_F(DrawListTest, EveryShapeStaysInsideItsRectangle) {
  const Rect rect{{100, 200}, {300, 320}};
  for (const char* shape : {"rect", "rounded", "circle", "coin", "hand", "arrow"}) {
    SCOPED_TRACE(shape);
    GameObject& g = add_ui(shape, rect.center(), rect.size());
    auto& image = g.add_component<Image>();
    image.shape = shape;
    build();
    const auto& v = list.screen();
    ASSERT_FALSE(v.empty());
    ASSERT_EQ(v.size() % 4, 0u);
    // Quads reach at most the anti-aliasing room (1.5 pixels, more for turned parts) past
    // the rectangle.
    const Bounds b = bounds(v);
    EXPECT_GE(b.min.x, rect.min.x - 4);
    EXPECT_LE(b.max.x, rect.max.x + 4);
    EXPECT_GE(b.min.y, rect.min.y - 4);
    EXPECT_LE(b.max.y, rect.max.y + 4);
    scene.destroy(g);
    scene.end_frame();
  }
}

TEST_F(DrawListTest, ShapeParametersReachTheShader) {
  struct Case {
    const char* shape;
    float corner_radius;
    UiPrimitive primitive;
    Vec4 parameters;  // what the quad carries after the primitive: half size, then w
  };
  // A 200 x 120 rectangle: corners no rounder than half its height, a circle of radius 60
  // stretched to an ellipse, arrow heads 0.7 of the half width.
  const Case cases[] = {
      {"rect", 16, UiPrimitive::box, {0, 100, 60, 0}},
      {"rounded", 16, UiPrimitive::box, {0, 100, 60, 16}},
      {"rounded", 500, UiPrimitive::box, {0, 100, 60, 60}},
      {"circle", 0, UiPrimitive::box, {0, 60, 60, 60}},
      {"arrow", 0, UiPrimitive::double_arrow, {0, 100, 60, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " " + std::to_string(c.corner_radius));
    GameObject& g = add_ui(c.shape, {360, 640}, {200, 120});
    auto& image = g.add_component<Image>();
    image.shape = c.shape;
    image.corner_radius = c.corner_radius;
    build();
    ASSERT_EQ(list.screen().size(), 4u);
    const Vec4 shape = list.screen()[0].shape;
    EXPECT_EQ(shape.x, static_cast<float>(c.primitive));
    EXPECT_EQ(Vec3(shape.y, shape.z, shape.w),
              Vec3(c.parameters.y, c.parameters.z, c.parameters.w));
    scene.destroy(g);
    scene.end_frame();
  }
}

TEST_F(DrawListTest, AHeldButtonShrinksAboutItsCentreAndDarkens) {
  GameObject& b = add_ui("button", {360, 400}, {200, 100});
  b.add_component<Image>().color = {0.5f, 1, 0.5f, 1};
  b.add_component<Button>();
  add_ui("label", {100, 50}, {100, 40}, &b.transform()).add_component<Text>().set_text("OK");
  build();
  const Bounds up = bounds(list.screen());
  const std::uint32_t up_color = list.screen()[0].color;

  ui_touch(scene, {TouchEvent::down, {360, 400}});
  build();
  const Bounds down = bounds(list.screen());
  const float k = UiDrawList::kPressedScale;
  EXPECT_NEAR(down.min.x, 360 + (up.min.x - 360) * k, 1e-3f);
  EXPECT_NEAR(down.max.y, 400 + (up.max.y - 400) * k, 1e-3f);
  EXPECT_EQ(list.screen()[0].color,
            pack_color(shade({0.5f, 1, 0.5f, 1}, UiDrawList::kPressedShade)));
  EXPECT_NE(list.screen()[0].color, up_color);

  ui_touch(scene, {TouchEvent::move, {700, 1200}});  // dragged off: back to normal
  build();
  EXPECT_EQ(bounds(list.screen()).min.x, up.min.x);
  EXPECT_EQ(list.screen()[0].color, up_color);
}

TEST_F(DrawListTest, ScaledRectanglesScaleTheirLabels) {
  GameObject& g = add_ui("coin_label", {360, 640}, {200, 80});
  g.add_component<Text>().set_text("123");
  build();
  const Bounds normal = bounds(list.screen());
  g.transform().set_local_scale(Vec3(2, 2, 1));
  build();
  const Bounds twice = bounds(list.screen());
  EXPECT_NEAR(twice.max.x - twice.min.x, 2 * (normal.max.x - normal.min.x), 1e-2f);
  EXPECT_NEAR(twice.max.y - twice.min.y, 2 * (normal.max.y - normal.min.y), 1e-2f);
  // About the pivot, the rectangle's centre: every offset from it doubles.
  EXPECT_NEAR(twice.min.x - 360, 2 * (normal.min.x - 360), 1e-2f);
  EXPECT_NEAR(twice.max.y - 640, 2 * (normal.max.y - 640), 1e-2f);
}

TEST_F(DrawListTest, WorldLabelsLieOnTheirObjectAndReadLeftToRightForTheCamera) {
  GameObject& step = scene.create_object("step");
  step.transform().set_position(Vec3(1, 2, 30));
  auto& label = step.add_component<Text>();
  label.world_space = true;
  label.font_size = 100;  // one world unit
  label.set_text("1.0");
  // Screen labels under no canvas, and this world label, are not on the screen list.
  build(Vec3(-1, 0, 0));  // a camera looking down +z sees +x on its left
  EXPECT_TRUE(list.screen().empty());
  const auto& v = list.world();
  ASSERT_EQ(v.size(), 3u * 4);
  for (const UiVertex& p : v)
    EXPECT_NEAR(p.position.z, 30, 1e-4f);  // in the plane across the object's forward axis
  // The first glyph is on the camera's left: at larger x here.
  const Bounds first = bounds(v, 0, 4), last = bounds(v, 8, 4);
  EXPECT_GT(first.min.x, last.max.x);
  // Centred on the object, about one world unit tall.
  const Bounds all = bounds(v);
  EXPECT_NEAR((all.min.x + all.max.x) / 2, 1, 0.1f);
  EXPECT_GT(all.max.y - all.min.y, 0.7f);
  EXPECT_LT(all.max.y - all.min.y, 1.3f);

  // Seen from the other side, the order turns round so it is never mirrored.
  build(Vec3(1, 0, 0));
  EXPECT_LT(bounds(list.world(), 0, 4).max.x, bounds(list.world(), 8, 4).min.x);

  // The object's rotation and scale carry the label.
  step.transform().set_euler_angles(Vec3(0, 90, 0));  // forward now +x
  step.transform().set_local_scale(Vec3(2));
  build(Vec3(0, 0, 1));
  const Bounds turned = bounds(list.world());
  EXPECT_NEAR(turned.min.x, 1, 1e-3f);
  EXPECT_NEAR(turned.max.x, 1, 1e-3f);
  EXPECT_GT(turned.max.y - turned.min.y, 1.4f);

  label.set_enabled(false);
  build();
  EXPECT_TRUE(list.world().empty());
}

TEST_F(DrawListTest, SteadyFramesReuseTheirBuffers) {
  GameObject& g = add_ui("timer", {360, 1100}, {300, 40});
  auto& text = g.add_component<Text>();
  text.set_text("12.3");
  add_ui("bar", {360, 1000}, {400, 30}).add_component<Image>().shape = "rounded";
  build();
  build();
  const UiVertex* data = list.screen().data();
  const size_t capacity = list.screen().capacity();
  for (const char* s : {"12.4", "9.9", "13.0", "1"}) {
    text.set_text(s);
    build();
    EXPECT_EQ(list.screen().data(), data);
    EXPECT_EQ(list.screen().capacity(), capacity);
  }
}

TEST_F(DrawListTest, TheGameHudFitsTheView) {
  std::ifstream in(std::string(TRESSRUN_SOURCE_ASSETS) + "/templates/ui/hud.json");
  ASSERT_TRUE(in) << "assets/templates/ui/hud.json";
  std::stringstream text;
  text << in.rdbuf();
  const Template& hud = t.add_template("ui/hud", text.str());
  canvas->set_active(false);
  GameObject* root = scene.instantiate(hud);
  ASSERT_NE(root, nullptr);
  // Every screen, the HUD and the win and lose screens, keeps its labels inside the view.
  for (const char* shown : {"", "win", "lost"}) {
    SCOPED_TRACE(shown);
    if (*shown) root->transform().find(shown)->game_object().set_active(true);
    for (Text* label : root->get_components_in_children<Text>()) {
      SCOPED_TRACE(label->game_object().name() + ": " + label->text());
      std::vector<GlyphQuad> quads;
      rebuild_layout(*label->game_object().get_component<UIRect>());
      const auto* rect = label->game_object().get_component<UIRect>();
      layout_text(ui_font(), label->text(), label->font_size, label->alignment(),
                  rect->local_rect(), quads);
      for (const GlyphQuad& q : quads) {
        EXPECT_GE(rect->space().to_screen(q.min).x, 0);
        EXPECT_LE(rect->space().to_screen(q.max).x, 720);
      }
    }
    build();
    EXPECT_FALSE(list.screen().empty());
    if (*shown) root->transform().find(shown)->game_object().set_active(false);
  }
}

}  // namespace
}  // namespace tr
