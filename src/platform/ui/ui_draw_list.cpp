#include "platform/ui/ui_draw_list.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_icons.h"
#include "platform/ui/ui_system.h"

namespace tr {

namespace {
// `place` scaled by k about the pixel point `center`.
Placement scaled_about(const Placement& place, Vec2 center, float k) {
  return {place.map(center * (1 - k)), place.px * k, place.py * k};
}
}  // namespace

void UiDrawList::build(Scene& scene, const FontAtlas* font, const Rect& view,
                       const Vec3& camera_right) {
  font_ = font;
  screen_.clear();
  world_.clear();
  UiSystem& ui = scene.system<UiSystem>();
  for (Canvas* canvas : ui.layout(view))
    walk(canvas->transform(), view, UiSpace{}, Placement{}, 1);

  QuadBatch batch(world_);
  for (Text* text : ui.texts()) {
    if (!text->world_space) continue;
    const Mat4 m = text->transform().local_to_world();
    Vec3 right = Vec3(m[0]) * kWorldUnitsPerPixel;
    if (glm::dot(right, camera_right) < 0) right = -right;  // read from the camera's side
    batch.placement = {Vec3(m[3]), right, Vec3(m[1]) * kWorldUnitsPerPixel};
    add_text(batch, *text, Rect{});
  }
}

void UiDrawList::walk(Transform& t, const Rect& parent, const UiSpace& parent_space,
                      const Placement& place, float tint) {
  GameObject& g = t.game_object();
  if (!g.active_in_hierarchy()) return;
  const UIRect* own = g.get_component<UIRect>();
  const Rect& local = own ? own->local_rect() : parent;
  const UiSpace& space = own ? own->space() : parent_space;
  const Rect rect = space.to_screen(local);
  Placement here = place;
  if (const Button* b = g.get_component<Button>(); b && b->pressed()) {
    here = scaled_about(place, rect.center(), kPressedScale);
    tint *= kPressedShade;
  }
  QuadBatch batch(screen_);
  for (const auto& c : g.components()) {
    if (!c->is_active_and_enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c.get())) {
      // Shapes are drawn in their screen rectangle so corners keep their radius under scale.
      batch.placement = here;
      draw_image(batch, image->shape_kind(), rect, shade(image->color, tint), image->corner_radius);
    } else if (const auto* text = dynamic_cast<const Text*>(c.get()); text && !text->world_space) {
      // Labels are laid out unscaled and scaled with their rectangle.
      batch.placement = {here.map(space.offset), here.px * space.scale.x, here.py * space.scale.y};
      add_text(batch, *text, local);
    }
  }
  for (Transform* child : t.children())
    walk(*child, local, space, here, tint);
}

void UiDrawList::add_text(QuadBatch& batch, const Text& text, const Rect& box) {
  if (!font_ || text.text().empty()) return;
  glyphs_.clear();
  layout_text(*font_, text.text(), text.font_size, text.alignment(), box, glyphs_);
  // The outline is a fixed fraction of the font size, so a fixed width in the atlas; the
  // distance field reaches only kPadding pixels out.
  const float outline = text.outline.a > 0 ? std::min(kOutlineWidth * FontAtlas::kBakeSize,
                                                      static_cast<float>(FontAtlas::kPadding) - 1)
                                           : 0;
  const std::uint32_t color = pack_color(text.color), edge = pack_color(text.outline);
  for (const GlyphQuad& q : glyphs_)
    batch.glyph(q.min, q.max, q.uv_min, q.uv_max, color, edge, outline);
}

}  // namespace tr
