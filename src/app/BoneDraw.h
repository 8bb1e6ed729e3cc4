// BoneDraw: debug drawing of the bone hierarchy below its object: a wire sphere at each bone
// that has children, four links from it to each child, and each descendant's local axes.
// Called by the debug overlay only.
#pragma once

#include "platform/scene/component.h"

namespace tr {

class BoneDraw : public Component {
 public:
  float size = 0.25f;
  float axisSize = 1;
  bool showBones = false;
  bool showAxis = false;

  void visit_fields(FieldVisitor& v) override;
  void on_debug_draw(DebugDraw& draw) override;

 private:
  void draw_below(const Transform& bone, DebugDraw& draw) const;
};

}  // namespace tr
