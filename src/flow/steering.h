// Steering: turns a finger's drag on the ground into the runner's x while it runs. The press
// takes the anchor (where the finger's ray meets the ground, and where the runner stands); each
// physics step while the finger is down moves the runner towards the anchor's x plus 1.25 times
// the drag, within the road, turning the body by the sideways step. Owned by the game manager,
// whose press handler and physics step call it; it reads the finger through the manager's
// touch control set.
#pragma once

#include "platform/core/math.h"

namespace tr {

class GameManager;

class Steering {
 public:
  explicit Steering(const GameManager& manager) : manager_(manager) {}

  // At a press (the attempt-starting press included): the anchor, if the runner is running.
  void take_anchor();
  // Each physics step, last in the manager's.
  void step();

 private:
  // Where the primary touch is on the screen; (0, 0) without a touch control set.
  Vec2 touch_position() const;
  // Where the main camera's ray through the touch meets the ground layers.
  bool ground_hit(Vec3& point) const;

  const GameManager& manager_;
  Vec3 starttouch{0};    // the anchor on the ground (only x is used)
  Vec3 plstarttouch{0};  // the runner at the press (only x is used)
  Vec3 preplpos{0};      // the runner after the last steering step, for the body's yaw
};

}  // namespace tr
