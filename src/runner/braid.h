// braid: how the runner's hair chain looks. Late in each frame it stretches one strand mesh from
// the chain's root to its first segment and from each segment to the next, so the braid stays
// whole at any length and never reaches past the root. It sits beside `hair` on the chain's root
// and moves only the strands: the segments, and the colliders the course hears, stay put.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class hair;

class braid : public Component {
 public:
  std::vector<Ref<GameObject>> strands;  // strand k ends at segment k; children of the root
  float width = 0.34f;  // across the braid where the chain's thickness profile is neutral
  float depth = 0.16f;  // through the braid, along the segment's own z
  float reach = 0.3f;   // how far each strand runs past both its ends, per unit of its span

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void late_update() override;

 private:
  // Lays `strand` from `from` to the segment `seg`, its flat side across the segment's z; the
  // first strand starts at `from` (the root) instead of reaching past it.
  void place(Transform& strand, const Vec3& from, const Transform& seg, bool first) const;

  const hair* chain_ = nullptr;
};

}  // namespace tr
