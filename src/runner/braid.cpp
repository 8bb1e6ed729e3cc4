#include "runner/braid.h"

#include <algorithm>

#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "runner/hair.h"

namespace tr {

void braid::visit_fields(FieldVisitor& v) {
  v.field("strands", strands);
  v.field("width", width);
  v.field("depth", depth);
  v.field("reach", reach);
}

void braid::validate(ContentErrors& errors) const {
  if (strands.empty()) errors.add("strands", "needs one strand per hair segment");
  if (width <= 0) errors.add("width", "must be above 0");
  if (depth <= 0) errors.add("depth", "must be above 0");
  if (reach < 0) errors.add("reach", "must not be below 0");
}

void braid::start() {
  chain_ = game_object().get_component<hair>();
}

void braid::late_update() {
  if (!chain_) return;
  const size_t n = std::min(strands.size(), chain_->hairbone.size());
  Vec3 from = transform().position();
  for (size_t k = 0; k < n; ++k) {
    if (!chain_->hairbone[k]) return;
    const Transform& seg = chain_->hairbone[k]->transform();
    if (strands[k]) place(strands[k]->transform(), from, seg, k == 0);
    from = seg.position();
  }
}

void braid::place(Transform& strand, const Vec3& from, const Transform& seg, bool first) const {
  const Vec3 span = seg.position() - from;
  const float len = glm::length(span);
  const Vec3 along = len > 1e-6f ? span / len : seg.up();
  // The flat side faces the segment's z, made square to the span (its x if z runs along it).
  Vec3 across = seg.rotation() * Vec3(0, 0, 1);
  across -= along * glm::dot(across, along);
  if (glm::dot(across, across) < 1e-6f) {
    across = seg.rotation() * Vec3(1, 0, 0);
    across -= along * glm::dot(across, along);
  }
  const float thick = seg.local_scale().x;  // the chain's profile swells and narrows it
  // The strand mesh is a sphere one unit across. A bead is never shorter than it is wide or
  // deep, so short hair reads as one braid rather than a stack of discs.
  const float extent = std::max({len * (1 + 2 * reach), width * thick, depth});
  // Strands overlap their neighbours at both ends, but the first starts at the root: running
  // past it would poke out of the head.
  const Vec3 centre = first ? from + along * (extent * 0.5f) : from + span * 0.5f;
  strand.set_position(centre);
  strand.set_rotation(Rotation::look(across, along));
  strand.set_local_scale(Vec3(width * thick, extent, depth));
}

}  // namespace tr
