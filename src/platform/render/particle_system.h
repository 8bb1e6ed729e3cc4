// ParticleSystem: billboard particles emitted from its object: a burst at each play (and at each
// cycle when looping), then a steady rate, in a cone around the object's up axis, under gravity,
// with size and colour over their life. play() and stop() are what effects need; stop() ends
// the emission and fades the live particles out.
// The play clock advances after every frame's update, headless too, so is_playing() is the same
// with or without a window; the particles themselves are simulated by the renderer's particle
// pass, from the effect's own seeded generator, so they never touch the game's random sequence.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/component.h"

namespace tr {

class ParticleSystem : public Component {
 public:
  bool play_on_awake = false;
  bool looping = false;
  float duration = 1;  // seconds of emission per play (per cycle when looping)
  float rate = 0;      // particles per second while emitting
  int burst = 20;      // particles at the start of each play and cycle
  float lifetime = 1;
  float start_speed = 4;
  float speed_variation = 0.3f;  // each particle's speed is start_speed x (1 - up to this)
  float spread_degrees = 30;     // cone half-angle around the object's up axis
  float gravity = 9.81f;         // downward acceleration
  float start_size = 0.3f;
  float end_size = 0.05f;
  ColorRGBA start_color{1, 1, 1, 1};
  ColorRGBA end_color{1, 1, 1, 0};
  bool world_space = true;  // particles stay where they were emitted; else they move with it
  bool additive = false;    // glowing sparks (added light) rather than blended specks
  bool square = false;      // crisp squares (confetti) rather than soft round dots
  float fade_out = 0.3f;    // seconds the live particles take to fade after stop()
  int seed = 0;             // the effect's own random sequence
  int max_particles = 200;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  // Shows the emission cone.
  void on_debug_draw(DebugDraw& draw) override;

  void play();  // (re)starts emission; particles still alive carry on
  void stop();  // stops emitting; live particles fade out
  bool is_playing() const { return playing_; }
  // Seconds since the last play(); advanced by the RenderList after each frame's update.
  float play_time() const { return play_time_; }
  void advance_play_time(float dt);
  unsigned play_count() const { return play_count_; }

  // One live particle. Motion is worked out from its age, so it does not depend on how the
  // frames were cut.
  struct Particle {
    Vec3 origin;    // where it was emitted (world, or the object's frame when local)
    Vec3 velocity;  // at emission, in the same frame
    float age = 0;
    float scale = 1;    // the object's size at emission (world space only)
    float fading = -1;  // seconds since stop() began its fade; -1 while not fading
  };

  // The renderer's particle pass, once per drawn frame with the frame's (scaled) duration:
  // emits what the play clock asks for and ages, fades and retires particles.
  void simulate(float dt);
  const std::vector<Particle>& particles() const { return particles_; }
  // Where a particle is now and its size, in its frame: the world, or the object's own frame
  // (whose scale the renderer applies) when not world_space. Valid after simulate().
  Vec3 particle_position(const Particle& p) const;
  float particle_size(const Particle& p) const;
  ColorRGBA particle_color(const Particle& p) const;

  int& render_slot() { return render_slot_; }  // for the RenderList

 private:
  void emit(int count, float age);

  bool playing_ = false;
  float play_time_ = 0;
  float stop_time_ = -1;  // play time of the last stop(), -1 if not stopped since play()
  unsigned play_count_ = 0;
  unsigned stop_count_ = 0;

  // The particle pass's own view of the clock.
  std::vector<Particle> particles_;
  Vec3 frame_gravity_{0};  // gravity in the particles' frame, as of the last simulate()
  Random random_;
  unsigned seen_play_count_ = 0;
  unsigned seen_stop_count_ = 0;
  long long emitted_ = 0;  // rate particles emitted since the last play
  long long cycles_ = 0;   // looping cycles whose burst has been emitted

  int render_slot_ = -1;
};

}  // namespace tr
