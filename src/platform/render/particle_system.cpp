#include "platform/render/particle_system.h"

#include "platform/scene/fields.h"

namespace tr {

void ParticleSystem::visit_fields(FieldVisitor& v) {
  v.field("play_on_awake", play_on_awake);
  v.field("looping", looping);
  v.field("duration", duration);
  v.field("rate", rate);
  v.field("burst", burst);
  v.field("lifetime", lifetime);
  v.field("start_speed", start_speed);
  v.field("spread_degrees", spread_degrees);
  v.field("gravity", gravity);
  v.field("start_size", start_size);
  v.field("end_size", end_size);
  v.field("start_color", start_color);
  v.field("end_color", end_color);
  v.field("world_space", world_space);
  v.field("max_particles", max_particles);
}

void ParticleSystem::validate(ContentErrors& errors) const {
  if (!(lifetime > 0)) errors.add("lifetime", "must be greater than 0");
  if (rate < 0) errors.add("rate", "must not be negative");
  if (burst < 0) errors.add("burst", "must not be negative");
  if (max_particles < 1 || max_particles > 5000) errors.add("max_particles", "must be 1-5000");
}

void ParticleSystem::awake() {
  if (play_on_awake) play();
}

void ParticleSystem::play() {
  playing_ = true;
  play_time_ = 0;
  ++play_count_;
}

void ParticleSystem::stop() {
  playing_ = false;
}

void ParticleSystem::advance_play_time(float dt) {
  play_time_ += dt;
  if (playing_ && !looping && play_time_ >= duration) playing_ = false;
}

}  // namespace tr
