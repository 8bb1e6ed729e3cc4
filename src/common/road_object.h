// How a course object or a character shows itself to whoever plans a path down the road (the
// bots): what it does to the runner, whether the runner's body or its hair meets it, and how it
// moves. The components that matter to a path implement it; the rest of the road is scenery.
#pragma once

#include "platform/core/math.h"

namespace tr {

enum class RoadEffect {
  cuts_hair,   // scissors, trimmers
  grows_hair,  // balm
  blows,       // dryers: bend the hair and push the runner across the road
  pays_coin,   // stickmen, knocked over
};

struct RoadObjectView {
  RoadEffect effect = RoadEffect::cuts_hair;
  bool meets_body = false;  // it acts on the runner's body; otherwise the hair meets it first
  float turns_at = 0;    // it slides across the road, turning back at x = +-turns_at; 0: it stays
  Vec3 blows_along{0};   // the direction it blows
  float blow_depth = 0;  // how far along the road its blowing reaches
};

class RoadObject {
 public:
  virtual ~RoadObject() = default;
  virtual RoadObjectView road_view() const = 0;
};

}  // namespace tr
