// The frame clock: turns real frame durations into a number of fixed steps to run. Pure and
// separately tested; clamped so that one slow frame cannot make the next ones slower.
#pragma once

namespace tr {

class FrameClock {
 public:
  explicit FrameClock(float fixed_step = 0.02f, int max_steps_per_frame = 5)
      : fixed_step_(fixed_step), max_steps_(max_steps_per_frame) {}

  // Adds a frame of `frame_seconds` scaled by `time_scale`; returns the fixed steps due now.
  // Time beyond `max_steps_per_frame` steps is dropped rather than carried over.
  int advance(float frame_seconds, float time_scale = 1.0f);
  // The scaled time the last advance kept: the frame less what it dropped. The frame's update
  // and animation advance by this, so they keep pace with the fixed steps after a slow frame.
  float kept_seconds() const { return kept_; }

  float fixed_step() const { return fixed_step_; }
  // The fraction of a step left in the accumulator, 0..1, for interpolation.
  float leftover() const { return static_cast<float>(accumulator_ / fixed_step_); }

 private:
  float fixed_step_;
  int max_steps_;
  double accumulator_ = 0;
  float kept_ = 0;
};

}  // namespace tr
