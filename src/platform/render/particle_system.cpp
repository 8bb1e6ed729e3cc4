/*
 * Emits particles and works out their look from their age alone. play(), stop() and
 * advance_play_time() change only the clock, the playing state and some counters; simulate() later
 * compares the counters with those it last saw, then fades, ages, removes and emits. A particle
 * keeps its starting point and velocity, and position, size and colour are computed on request, so
 * frame length does not bend its path. Call simulate() before asking for positions, since it sets
 * the gravity they use.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/render/debug_draw.h"
#include "platform/render/render_list.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tr {

namespace {

float uniform_scale(const Vec3& s) {
  // The mean size of the three axes, signs ignored: (2, 1, -3) gives 2.
  return (std::abs(s.x) + std::abs(s.y) + std::abs(s.z)) / 3.0f;
}
float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
}  // namespace

void ParticleSystem::visit_fields(FieldVisitor& v) {
  v.field("play_on_awake", play_on_awake);
  v.field("looping", looping);
  v.field("duration", duration);
  v.field("rate", rate);
  v.field("burst", burst);
  v.field("lifetime", lifetime);
  v.field("start_speed", start_speed);
  v.field("speed_variation", speed_variation);
  v.field("spread_degrees", spread_degrees);
  v.field("gravity", gravity);
  v.field("start_size", start_size);
  v.field("end_size", end_size);
  v.field("start_color", start_color);
  v.field("end_color", end_color);
  v.field("world_space", world_space);
  v.field("additive", additive);
  v.field("square", square);
  v.field("fade_out", fade_out);
  v.field("seed", seed);
  v.field("max_particles", max_particles);
}

void ParticleSystem::validate(ContentErrors& errors) const {
  // The tests are written as negations so that NaN, which fails every comparison, is reported as
  // well.
  if (!(lifetime > 0)) errors.add("lifetime", "must be greater than 0");
  if (!(duration >= 0)) errors.add("duration", "must not be negative");
  if (looping && !(duration > 0)) errors.add("duration", "must be greater than 0 when looping");
  if (!(rate >= 0)) errors.add("rate", "must not be negative");
  if (burst < 0) errors.add("burst", "must not be negative");
  if (!(speed_variation >= 0 && speed_variation <= 1)) errors.add("speed_variation", "must be 0-1");
  if (!(spread_degrees >= 0 && spread_degrees <= 180))
    errors.add("spread_degrees", "must be 0-180");
  if (!(start_size >= 0)) errors.add("start_size", "must not be negative");
  if (!(end_size >= 0)) errors.add("end_size", "must not be negative");
  if (!(fade_out >= 0)) errors.add("fade_out", "must not be negative");
  if (max_particles < 1 || max_particles > 5000) errors.add("max_particles", "must be 1-5000");
}

void ParticleSystem::awake() {
  if (play_on_awake) play();
}

void ParticleSystem::on_enable() {
  scene().system<RenderList>().add(*this);
}

void ParticleSystem::on_disable() {
  scene().system<RenderList>().remove(*this);
}

void ParticleSystem::on_debug_draw(DebugDraw& draw) {
  const Transform& t = transform();
  const Vec3 origin = t.position();
  const Rotation r = t.rotation();
  const float length = std::max(0.5f, start_speed * 0.25f);
  const float spread = spread_degrees * kPi / 180;
  draw.set_color({1, 0.6f, 0.1f, 1});
  for (int i = 0; i < 8; ++i) {
    const float phi = 2 * kPi * static_cast<float>(i) / 8;
    const Vec3 edge(std::sin(spread) * std::cos(phi), std::cos(spread),
                    std::sin(spread) * std::sin(phi));
    draw.line(origin, origin + r * edge * length);
  }
  draw.wire_sphere(origin, 0.15f);
}

void ParticleSystem::play() {
  playing_ = true;
  play_time_ = 0;
  stop_time_ = -1;
  // Tells simulate() to restart emission. Particles from an earlier play are left to live on.
  ++play_count_;
}

void ParticleSystem::stop() {
  // Does nothing once a single play has run out by itself, so the particles of such a play live
  // their full time without the fade.
  if (!playing_) return;
  playing_ = false;
  stop_time_ = play_time_;
  ++stop_count_;
}

void ParticleSystem::advance_play_time(float dt) {
  if (!(dt > 0)) return;
  // The clock runs on after a stop, because the ages of particles still due are measured from it.
  play_time_ += dt;
  if (playing_ && !looping && play_time_ >= duration) playing_ = false;
}

void ParticleSystem::emit(int count, float age) {
  if (!(age < lifetime)) return;  // would already be gone
  // The rounding allowance in simulate() can make a particle due slightly ahead of the clock,
  // which would give a negative age.
  age = std::max(age, 0.0f);
  const float cos_spread = std::cos(spread_degrees * kPi / 180);
  const Transform& t = transform();
  // Particles that are not in world space are stored without the object's transform.
  const Rotation rotation = world_space ? t.rotation() : Rotation();
  const Vec3 origin = world_space ? t.position() : Vec3(0);
  const float scale = world_space ? uniform_scale(t.lossy_scale()) : 1.0f;
  // Particles beyond the limit are dropped, not kept for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < max_particles; ++i) {
    // Uniform over the cap of the cone around +Y.
    const float cos_theta = random_.range(cos_spread, 1.0f);
    const float phi = random_.range(0.0f, 2 * kPi);
    // Variation only slows: a speed of 4 with 0.25 gives 3 to 4.
    const float speed = start_speed * (1 - speed_variation * random_.range(0.0f, 1.0f));
    const float sin_theta = std::sqrt(std::max(0.0f, 1 - cos_theta * cos_theta));
    const Vec3 dir(sin_theta * std::cos(phi), cos_theta, sin_theta * std::sin(phi));
    Particle p;
    p.origin = origin;
    p.velocity = rotation * dir * (speed * scale);
    p.age = age;
    p.scale = scale;
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(float dt) {
  if (!(dt >= 0)) dt = 0;
  frame_gravity_ = Vec3(0, -gravity, 0);
  // World down is turned into the object's space, again on each call because the object may have
  // rotated.
  if (!world_space) frame_gravity_ = transform().rotation().inverse() * frame_gravity_;
  // Comes before the play check, so a stop followed by a play between two calls fades the old
  // particles and not the new burst.
  if (stop_count_ != seen_stop_count_) {
    seen_stop_count_ = stop_count_;
    for (Particle& p : particles_)
      if (p.fading < 0) p.fading = 0;
  }
  // Ageing comes before emission, as new particles already get their age from the clock and would
  // otherwise be aged twice.
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.fading >= 0) p.fading += dt;
  }
  std::erase_if(particles_, [&](const Particle& p) {
    return p.age >= lifetime || (p.fading >= 0 && p.fading >= fade_out);
  });

  if (play_count_ != seen_play_count_) {
    seen_play_count_ = play_count_;
    emitted_ = 0;
    cycles_ = 0;
    // Adding the play count gives each play its own sequence, repeatable for the same seed. The
    // 32-bit cast gives a negative seed a well-defined value.
    random_.set_seed(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) * 1000003u +
                     play_count_);
    emit(burst, play_time_);
  }
  if (seen_play_count_ == 0) return;  // never played

  // Emission runs from the play until now, the stop, or the end of a single play. The clock is
  // summed from frame times, so allow for its rounding: 10 frames of 0.02 s make 0.2 s.
  float end = play_time_ + 1e-4f;
  // Nothing due after the stop is emitted, even when this call comes later.
  if (stop_time_ >= 0) end = std::min(end, stop_time_);
  if (!looping) end = std::min(end, duration);
  if (rate > 0) {
    // The number due since the play began, the first one at 1 / rate. At a rate of 10 and a clock
    // of 0.2, floor(2.001) is 2.
    const auto due = static_cast<long long>(std::floor(end * rate));
    // After a long pause only the newest particles could still be alive.
    emitted_ = std::max(emitted_, due - max_particles);
    while (emitted_ < due) {
      ++emitted_;
      // Each particle is aged from the moment it was due, so several emitted in one frame spread
      // along their path instead of forming a clump.
      emit(1, play_time_ - static_cast<float>(emitted_) / rate);
    }
  }
  if (looping && duration > 0 && burst > 0) {
    // The burst at the play itself is cycle 0. With a duration of 2 and an end just past 5, due is
    // 2, for the bursts at 2 and 4 seconds.
    const auto due = static_cast<long long>(std::floor(end / duration));
    // At most one burst is made per call, the latest one due.
    cycles_ = std::max(cycles_, due - 1);
    while (cycles_ < due) {
      ++cycles_;
      emit(burst, play_time_ - static_cast<float>(cycles_) * duration);
    }
  }
}

// The velocity was scaled when emitted, so gravity is multiplied by the same scale to keep the
// path's shape.
Vec3 ParticleSystem::particle_position(const Particle& p) const {
  // Gravity pulls along the world's down axis, scaled like the rest of the effect.
  return p.origin + p.velocity * p.age + frame_gravity_ * (p.scale * 0.5f * p.age * p.age);
}

float ParticleSystem::particle_size(const Particle& p) const {
  const float t = clamp01(p.age / lifetime);
  return lerp(start_size, end_size, t) * p.scale;
}

ColorRGBA ParticleSystem::particle_color(const Particle& p) const {
  const float t = clamp01(p.age / lifetime);
  ColorRGBA c{lerp(start_color.r, end_color.r, t), lerp(start_color.g, end_color.g, t),
              lerp(start_color.b, end_color.b, t), lerp(start_color.a, end_color.a, t)};
  // The fade multiplies the alpha the particle has at its age: 0.125 s into a fade of 0.5 leaves
  // 0.75 of it. A fade_out of 0 gives 0 without dividing.
  if (p.fading >= 0) c.a *= fade_out > 0 ? clamp01(1 - p.fading / fade_out) : 0;
  return c;
}

}  // namespace tr
