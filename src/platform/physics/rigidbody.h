// Rigidbody: gives the colliders of its object mass and motion in the scene's physics world.
// The component holds the body's state; the physics system pushes changes made by game code
// into the world before each step and writes the simulated pose and velocity back after it.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace tr {

// How a push changes velocity: a continuous force for one step (dv = F * step / mass) or an
// impulse (dv = J / mass).
enum class ForceMode { force, impulse };

class Rigidbody : public Component {
 public:
  float mass = 1;
  bool use_gravity = true;
  float drag = 0;
  float angular_drag = 0.05f;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void on_enable() override;
  void on_disable() override;

  Vec3 velocity() const { return velocity_; }
  void set_velocity(const Vec3& v);
  Vec3 angular_velocity() const { return angular_velocity_; }
  void set_angular_velocity(const Vec3& w);
  // Asleep after the last physics step: it stayed below its layer's sleep speeds for the sleep
  // time (physics.json) and is not simulated until something moves it. Never while kinematic.
  bool is_sleeping() const { return sleeping_; }
  bool is_kinematic() const { return kinematic_; }
  void set_kinematic(bool kinematic);
  // Adds a push applied at the next physics step (forces and impulses accumulate).
  void add_force(const Vec3& f, ForceMode mode = ForceMode::force);

  // For the physics system.
  struct Pending {
    Vec3 force{0};
    Vec3 impulse{0};
    bool velocity_set = false;
    bool angular_velocity_set = false;
    bool kinematic_changed = false;
  };
  Pending& pending() { return pending_; }
  void store_simulated(const Vec3& velocity, const Vec3& angular_velocity, bool sleeping) {
    velocity_ = velocity;
    angular_velocity_ = angular_velocity;
    sleeping_ = sleeping;
  }

 private:
  bool kinematic_ = false;
  bool sleeping_ = false;
  Vec3 velocity_{0};
  Vec3 angular_velocity_{0};
  Pending pending_;
};

}  // namespace tr
