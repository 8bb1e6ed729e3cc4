/*
 * Walks the transform tree from the component's own object and draws as it goes, depth first. Each
 * step handles one parent and child pair, so the object itself gets no axes and a childless bone
 * no sphere.
 */
#include "app/BoneDraw.h"

#include "platform/render/debug_draw.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace tr {

void BoneDraw::visit_fields(FieldVisitor& v) {
  v.field("size", size);
  v.field("axisSize", axisSize);
  v.field("showBones", showBones);
  v.field("showAxis", showAxis);
}

void BoneDraw::on_debug_draw(DebugDraw& draw) {
  draw_below(transform(), draw);
}

void BoneDraw::draw_below(const Transform& bone, DebugDraw& draw) const {
  const Vec3 at = bone.position();
  for (const Transform* child : bone.children()) {
    const Vec3 end = child->position();
    const Rotation r = child->rotation();
    const Vec3 x = r * Vec3(axisSize, 0, 0);
    const Vec3 y = r * Vec3(0, axisSize, 0);
    const Vec3 z = r * Vec3(0, 0, axisSize);
    if (showBones) {
      draw.set_color({1, 235.0f / 255, 4.0f / 255, 1});
      draw.wire_sphere(at, size);
      // The links start `size` out from the bone along its own right and forward axes and meet at
      // the child, forming a narrow pyramid.
      const Vec3 side = bone.right() * size;
      const Vec3 ahead = bone.forward() * size;
      draw.line(at - side, end);
      draw.line(at + side, end);
      draw.line(at - ahead, end);
      draw.line(at + ahead, end);
    }
    if (showAxis) {
      draw.set_color({1, 0, 0, 1});
      draw.line(end, end + x);
      draw.set_color({0, 1, 0, 1});
      draw.line(end, end + y);
      draw.set_color({0, 0, 1, 1});
      draw.line(end, end + z);
    }
    // Runs even with both flags off; the recursion ends at bones without children.
    draw_below(*child, draw);
  }
}

}  // namespace tr
