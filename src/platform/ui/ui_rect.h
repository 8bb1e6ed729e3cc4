// UIRect: a rectangle of the screen canvas, laid out from its parent rectangle by anchors,
// pivot, position and size (pixels of the 720 x 1280 game view, origin bottom-left). The
// object's local scale scales the rectangle about its pivot (a progress bar's fill uses x).
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

struct Rect {
  Vec2 min{0}, max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(const Vec2& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

class UIRect : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0, 0};  // pivot's offset from the anchor point
  Vec2 size_delta{100, 100};     // size beyond the anchors' span

  void visit_fields(FieldVisitor& v) override;

  // The rectangle on screen after the last layout, scale applied.
  const Rect& screen_rect() const { return screen_rect_; }
  // Lays this rectangle out inside `parent` (and then its children), now.
  void layout(const Rect& parent);

 private:
  Rect screen_rect_;
};

// Rebuilds the layout of `rect` and everything under it immediately.
void rebuild_layout(UIRect& rect);

}  // namespace tr
