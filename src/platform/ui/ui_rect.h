// UIRect: a rectangle of the screen canvas, laid out from its parent rectangle by anchors,
// pivot, position and size (pixels of the 720 x 1280 game view, origin bottom-left). The
// object's local scale scales the rectangle and everything below it about its pivot (a
// progress bar's fill uses x). The UI lays every canvas out each frame before drawing and
// before pointer hit tests; rebuild_layout() does it at once for code that reads a rectangle
// straight after a change.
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

// How the layout space of a rectangle's children maps onto the screen: the scales of the
// rectangles above, each about its pivot.
struct UiSpace {
  Vec2 scale{1};
  Vec2 offset{0};
  Vec2 to_screen(const Vec2& p) const { return offset + scale * p; }
  Rect to_screen(const Rect& r) const;  // min stays below max under negative scales
};

class UIRect : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0, 0};  // pivot's offset from the anchor point
  Vec2 size_delta{100, 100};     // size beyond the anchors' span
  // Laid out in the part of the parent inside the screen's safe area, so that what is anchored
  // to an edge stays clear of a notch or a rounded corner.
  bool safe_area = false;

  void visit_fields(FieldVisitor& v) override;

  // The rectangle on screen after the last layout, every scale applied.
  const Rect& screen_rect() const { return screen_rect_; }
  // The rectangle before scaling, and the space its content and children are drawn in.
  const Rect& local_rect() const { return local_rect_; }
  const UiSpace& space() const { return space_; }

  // Lays this rectangle out inside `parent` (a screen rectangle) and then everything below it.
  void layout(const Rect& parent);
  // The same inside a parent's layout space.
  void layout(const Rect& parent, const UiSpace& parent_space);

  // The pivot's place on screen: the UI's "world position". Setting it moves the rectangle
  // (through anchored_position). Both lay the UI above first, so they are right before the
  // first frame's layout too.
  Vec2 screen_position();
  void set_screen_position(const Vec2& p);

 private:
  Rect inside_safe_area(const Rect& parent, const UiSpace& parent_space) const;

  Rect parent_rect_;
  UiSpace parent_space_;
  Rect local_rect_;
  UiSpace space_;
  Rect screen_rect_;
  Vec2 anchor_point_{0};  // where the anchors put the pivot before anchored_position
  Vec2 pivot_point_{0};
};

// Lays out the UI objects below `object` inside `parent`: a child with a UIRect is laid out
// in `parent`, a child without one passes `parent` on to its own children.
void layout_children(Transform& object, const Rect& parent, const UiSpace& space);

// Rebuilds the layout of `rect` and everything under it immediately, starting from its
// outermost UI ancestor so that the rectangles it depends on are current too.
void rebuild_layout(UIRect& rect);

}  // namespace tr
