// HairGauge: the HUD's hair-length bar. Each frame scales its object along x to the runner's
// target hair length over the longest the hair can grow, so the fill (pivot at its left end)
// shows at a glance what a balm gave and a cut took. Reads the hair; changes nothing in play.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class hair;

class HairGauge : public Component {
 public:
  static constexpr float kLongest = 1.6f;  // the hair's own upper bound on lengthcurrent

  void late_update() override;

  // The fill's share for a target length, kept in 0..1.
  static float share(float lengthcurrent);

 private:
  Ref<hair> hair_;
};

}  // namespace tr
