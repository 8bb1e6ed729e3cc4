// The clock that components read. The application loop owns it and advances it; during a fixed
// step `delta_time` is the fixed step, during a frame it is the frame's (scaled) duration.
#pragma once

namespace tr {

struct Time {
  double time = 0;                 // seconds since start, scaled; advanced by each fixed step
  float delta_time = 0.02f;        // the time step of the phase being run
  float fixed_delta_time = 0.02f;  // the fixed physics step
  float frame_delta_time = 0;      // the scaled duration of the current frame
  float unscaled_delta_time = 0;   // the real duration of the current frame
  float time_scale = 1;            // 0 stops the fixed steps
  long long fixed_step_count = 0;  // fixed steps run since start
  long long frame_count = 0;
  // How far the frame is from the last fixed step towards the next one, 0..1: the renderer
  // draws what the step moved that far between its poses before and after it. 1 when every
  // frame is one step (headless, lockstep).
  float step_fraction = 1;
};

}  // namespace tr
