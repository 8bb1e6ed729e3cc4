// UiDrawList: the CPU half of UI drawing. Each frame it lays the scene's canvases out and lists
// the quads of their live images and labels in drawing order, then the quads of the live
// world-space labels. The UI renderer uploads the lists as they are; tests read them.
// Its vectors keep their capacity, so a steady frame allocates nothing.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_quads.h"
#include "platform/ui/ui_rect.h"

namespace tr {

class FontAtlas;
class Scene;
class Text;
class Transform;

class UiDrawList {
 public:
  // How much a held button shrinks, and how dark its images turn.
  static constexpr float kPressedScale = 0.94f;
  static constexpr float kPressedShade = 0.78f;
  // A label's outline width, as a fraction of its font size.
  static constexpr float kOutlineWidth = 0.07f;
  // World units per font pixel of a world-space label.
  static constexpr float kWorldUnitsPerPixel = 0.01f;

  // `camera_right` is the main camera's right axis in the world: world-space labels read left
  // to right along it. Without a font the labels add nothing.
  void build(Scene& scene, const FontAtlas* font, const Rect& view, const Vec3& camera_right);

  const std::vector<UiVertex>& screen() const { return screen_; }  // view pixels
  const std::vector<UiVertex>& world() const { return world_; }    // world units

 private:
  void walk(Transform& t, const Rect& parent, const UiSpace& parent_space, const Placement& place,
            float tint);
  void add_text(QuadBatch& batch, const Text& text, const Rect& box);

  const FontAtlas* font_ = nullptr;
  std::vector<UiVertex> screen_, world_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace tr
