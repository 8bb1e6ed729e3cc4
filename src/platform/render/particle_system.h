// ParticleSystem: billboard particles emitted from its object: bursts and a rate, lifetime,
// start speed and spread, gravity, size and colour over life. play() and stop() as effects need;
// simulated per frame by the renderer's particle pass (headless runs keep only the flags).
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

class ParticleSystem : public Component {
 public:
  bool play_on_awake = false;
  bool looping = false;
  float duration = 1;  // seconds of emission per play
  float rate = 0;      // particles per second while emitting
  int burst = 20;      // particles at the start of each play
  float lifetime = 1;
  float start_speed = 4;
  float spread_degrees = 30;  // cone half-angle around the object's up axis
  float gravity = 9.81f;      // downward acceleration
  float start_size = 0.3f;
  float end_size = 0.05f;
  ColorRGBA start_color{1, 1, 1, 1};
  ColorRGBA end_color{1, 1, 1, 0};
  bool world_space = true;  // particles stay where they were emitted
  int max_particles = 200;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void awake() override;

  void play();
  void stop();  // stops emitting; live particles fade out
  bool is_playing() const { return playing_; }
  // Seconds since the last play(), for the particle pass.
  float play_time() const { return play_time_; }
  void advance_play_time(float dt);
  unsigned play_count() const { return play_count_; }

 private:
  bool playing_ = false;
  float play_time_ = 0;
  unsigned play_count_ = 0;
};

}  // namespace tr
