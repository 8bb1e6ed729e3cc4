#include "platform/ui/notice.h"

#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tr {

GameObject& show_notice(Scene& scene, const std::string& text) {
  GameObject& root = scene.create_object("Notice");
  root.add_component<Canvas>().sort_order = 1000;  // above the game's own canvases
  GameObject& band = scene.create_object("band", &root.transform());
  UIRect& rect = band.add_component<UIRect>();
  // The bottom edge: the game keeps its counters at the top and its buttons above this band.
  rect.anchor_min = Vec2(0, 0);
  rect.anchor_max = Vec2(1, 0);
  rect.pivot = Vec2(0.5f, 0);
  rect.size_delta = Vec2(0, 80);
  band.add_component<Image>().color = ColorRGBA{0.1f, 0.1f, 0.1f, 0.8f};
  GameObject& label = scene.create_object("text", &band.transform());
  Text& t = label.add_component<Text>();
  t.font_size = 24;
  t.set_text(text);
  return root;
}

}  // namespace tr
