// The shipped HUD's pieces that are not the game manager's: the elapsed-time label reads as
// part of the HUD, keeps off the middle of the screen where the road ahead is and hides under
// the end-of-level screens; the hair gauge fills from its left end with the target length.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/tags.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_rect.h"
#include "runner/hair.h"
#include "support/set_field.h"
#include "support/test_engine.h"

namespace tr {
namespace {

struct Hud {
  Hud() {
    for (const auto& e : t.engine.load_content())
      ADD_FAILURE() << e.to_string();
    root = scene.instantiate(*t.engine.templates().find("ui/hud"));
  }
  GameObject& piece(const char* name) { return root->transform().find(name)->game_object(); }
  Rect screen_rect(const char* name) {
    UIRect& r = *piece(name).get_component<UIRect>();
    rebuild_layout(r);
    return r.space().to_screen(r.local_rect());
  }
  test::TestEngine t{test::game_content()};
  Scene scene{t.engine};
  GameObject* root = nullptr;
};

bool overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(HudTimer, SitsOnItsOwnPillOffTheRoadAhead) {
  Hud hud;
  ASSERT_NE(hud.root, nullptr);
  std::string tried, error;
  const std::unique_ptr<FontAtlas> font = FontAtlas::load(find_ui_font({}, tried), error);
  ASSERT_NE(font, nullptr) << error << " (looked at " << tried << ")";
  GameObject& timer = hud.piece("timer");
  const Image* pill = timer.get_component<Image>();
  ASSERT_NE(pill, nullptr) << "the time floats over the world without a backdrop";
  EXPECT_GT(pill->color.a, 0.2f);
  const Rect on_screen = hud.screen_rect("timer");
  // The road ahead runs up the middle of the screen to the vanishing point.
  const float width = hud.t.engine.screen_size().x;
  EXPECT_LT(on_screen.max.x, width * 0.25f) << "the time covers the road ahead";
  for (const char* other :
       {"level_label", "progress_back", "progress_frame", "coin_back", "hair_back"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(overlap(on_screen, hud.screen_rect(other)));
  }

  // From the first tenth to a very long level's time, as the game writes them.
  Text& label = *timer.get_component<Text>();
  UIRect& rect = *timer.get_component<UIRect>();
  for (const char* time : {"0", "0.1", "9.9", "48.3", "123.4"}) {
    SCOPED_TRACE(time);
    label.set_text(time);
    std::vector<GlyphQuad> quads;
    layout_text(*font, label.text(), label.font_size, label.alignment(), rect.local_rect(), quads);
    ASSERT_FALSE(quads.empty());
    for (const GlyphQuad& q : quads) {
      EXPECT_TRUE(on_screen.contains(rect.space().to_screen(q.min)));
      EXPECT_TRUE(on_screen.contains(rect.space().to_screen(q.max)));
    }
  }
}

TEST(HudTimer, HidesUnderTheWinAndLoseScreensAndComesBack) {
  Hud hud;
  ASSERT_NE(hud.root, nullptr);
  hud.t.step(hud.scene);
  const Image& pill = *hud.piece("timer").get_component<Image>();
  const Text& label = *hud.piece("timer").get_component<Text>();
  ASSERT_TRUE(pill.enabled() && label.enabled());
  for (const char* overlay : {"win", "lost"}) {
    SCOPED_TRACE(overlay);
    hud.piece(overlay).set_active(true);
    hud.t.step(hud.scene);
    EXPECT_FALSE(pill.enabled());
    EXPECT_FALSE(label.enabled());
    EXPECT_FALSE(hud.piece("hair_fill").get_component<Image>()->enabled());
    hud.piece(overlay).set_active(false);
    hud.t.step(hud.scene);
    EXPECT_TRUE(pill.enabled());
    EXPECT_TRUE(label.enabled());
  }
}

TEST(HairGauge, FillsFromItsLeftEndWithTheTargetLength) {
  Hud hud;
  ASSERT_NE(hud.root, nullptr);
  GameObject& root_hair = hud.scene.create_object("hair");
  root_hair.set_tag(tags::RootHair);
  hair& h = root_hair.add_component<hair>();
  const Rect back = hud.screen_rect("hair_back");
  struct Case {
    float lengthcurrent, share;
  } cases[] = {{0, 0}, {0.4f, 0.25f}, {0.8f, 0.5f}, {1.6f, 1}, {2.5f, 1}, {-1, 0}};
  float left = 0, full = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("lengthcurrent " + std::to_string(c.lengthcurrent));
    test::set_field(h, "lengthcurrent", c.lengthcurrent);
    hud.t.step(hud.scene);
    EXPECT_FLOAT_EQ(hud.piece("hair_fill").transform().local_scale().x, c.share);
    if (c.share == 1) {
      const Rect fill = hud.screen_rect("hair_fill");
      left = fill.min.x;
      full = fill.max.x - fill.min.x;
      // A full gauge stays on its backdrop.
      EXPECT_GE(fill.min.x, back.min.x);
      EXPECT_LE(fill.max.x, back.max.x);
    }
  }
  test::set_field(h, "lengthcurrent", 0.8f);
  hud.t.step(hud.scene);
  const Rect half = hud.screen_rect("hair_fill");
  EXPECT_NEAR(half.min.x, left, 0.5f) << "the fill grows from its middle, not its left end";
  EXPECT_NEAR(half.max.x - half.min.x, full / 2, 0.5f);
}

}  // namespace
}  // namespace tr
