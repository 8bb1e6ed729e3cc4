#include "platform/app/frame_clock.h"

#include <cmath>

namespace tr {

int FrameClock::advance(float frame_seconds, float time_scale) {
  kept_ = 0;
  if (!(frame_seconds > 0) || !(time_scale > 0) || !std::isfinite(frame_seconds) ||
      !std::isfinite(time_scale))
    return 0;
  const double scaled = static_cast<double>(frame_seconds) * time_scale;
  accumulator_ += scaled;
  // A small tolerance keeps a frame of exactly one step from losing it to rounding.
  const double steps = std::floor(accumulator_ / fixed_step_ + 1e-9);
  int due = static_cast<int>(steps);
  accumulator_ -= steps * fixed_step_;
  if (accumulator_ < 0) accumulator_ = 0;
  double dropped = 0;
  if (due > max_steps_) {  // the rest is dropped: no spiral
    dropped = (due - max_steps_) * static_cast<double>(fixed_step_);
    due = max_steps_;
  }
  kept_ = static_cast<float>(scaled - dropped);
  return due;
}

}  // namespace tr
