// The shipped HUD's elapsed-time label reads as part of the HUD: it sits on a backdrop of its
// own under the progress bar, and the longest times a level shows stay on that backdrop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/font_atlas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_rect.h"
#include "support/test_engine.h"

namespace tr {
namespace {

TEST(HudTimer, SitsOnItsOwnPillUnderTheProgressBar) {
  test::TestEngine t(test::game_content());
  for (const auto& e : t.engine.load_content())
    ADD_FAILURE() << e.to_string();
  std::string tried, error;
  const std::unique_ptr<FontAtlas> font = FontAtlas::load(find_ui_font({}, tried), error);
  ASSERT_NE(font, nullptr) << error << " (looked at " << tried << ")";
  Scene scene(t.engine);
  GameObject* hud = scene.instantiate(*t.engine.templates().find("ui/hud"));
  ASSERT_NE(hud, nullptr);
  GameObject& timer = hud->transform().find("timer")->game_object();
  const Image* pill = timer.get_component<Image>();
  ASSERT_NE(pill, nullptr) << "the time floats over the world without a backdrop";
  EXPECT_GT(pill->color.a, 0.2f);
  Text& label = *timer.get_component<Text>();
  UIRect& rect = *timer.get_component<UIRect>();
  UIRect& bar = *hud->transform().find("progress_back")->game_object().get_component<UIRect>();
  rebuild_layout(rect);
  rebuild_layout(bar);
  const Rect on_screen = rect.space().to_screen(rect.local_rect());
  const Rect bar_on_screen = bar.space().to_screen(bar.local_rect());
  // Below the bar (y grows upwards), centred under it.
  EXPECT_LT(on_screen.max.y, bar_on_screen.min.y);
  EXPECT_NEAR(on_screen.center().x, bar_on_screen.center().x, 1.0f);

  // From the first tenth to a very long level's time, as the game writes them.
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

}  // namespace
}  // namespace tr
