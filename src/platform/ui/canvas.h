// Canvas: the root of a screen UI. Its rectangle is the whole game view; the UI below it is
// laid out from it and drawn over the 3D scene in child order (parents before children, later
// siblings on top). A canvas inside another canvas draws as part of the outer one.
#pragma once

#include "platform/scene/component.h"
#include "platform/ui/ui_rect.h"

namespace tr {

class Canvas : public Component {
 public:
  int sort_order = 0;  // higher canvases draw later (on top)
  void visit_fields(FieldVisitor& v) override;
  void on_enable() override;
  void on_disable() override;

  // Lays out everything below the canvas inside `view` (the canvas's own UIRect, if it has
  // one, is laid out in `view` first).
  void layout(const Rect& view);
  // The rectangle its children are laid out in, as of the last layout.
  Rect rect() const;

 private:
  Rect view_;
};

// The game view in view units, origin bottom-left: (0, 0) to the screen size of the
// application services (720 x 1280 by default).
Rect ui_view_rect(const Scene& scene);
// The part of it inside the screen's safe area (the services' insets).
Rect ui_safe_rect(const Scene& scene);

}  // namespace tr
