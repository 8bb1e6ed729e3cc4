// player: the runner on the object tagged "Player". Owns the mode (spinmode), which changes only
// through the operations below; each physics step the mode step moves it and runs a mode's
// one-time actions, and late in each frame the pose step overrides the body's and the neck's
// yaw on top of the animation.
#pragma once

#include <vector>

#include "common/spinmode.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tr {

class Animator;
class Rigidbody;
class Collider;
class hair;

class player : public Component {
 public:
  Ref<Animator> anim;
  float speed = 0.2f;
  Ref<tr::hair> roothair;
  float aspeed = 1;
  float maxspeed = 0.3f;
  Ref<Transform> neck;
  float spinangle = 180;
  float speedangle = 0;
  Ref<GameObject> GM;
  Ref<GameObject> Cam;
  Ref<GameObject> hips;
  bool bonk = false;
  bool dead = false;
  Ref<GameObject> hair;
  std::vector<Ref<Rigidbody>> rbs;
  std::vector<Ref<Collider>> colls;
  Vec3 triggerpos{0};
  Ref<Transform> stickman;
  int timer = 0;
  int timetostart = 0;
  TemplateRef particle;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void fixed_update() override;
  void late_update() override;

  void regdollOn();
  void regdollOff();

  // The mode: a SpinMode, or a value outside them that both steps ignore.
  int mode() const { return spinmode; }
  // The first press of an attempt: the runner plays and the intro spin begins.
  void start_intro();
  // The hair is used up: the runner collapses at its next step.
  void die();
  // The level reset: back at `start` in the waiting pose, ragdoll off, hair shown and laid out
  // short, waiting for the first press.
  void reset_to_start(const Vec3& start);
  // A course trigger at `trigger` sets the mode its designer gave it (the whirl, the boss
  // strike, back to running) and the spin angle.
  void enter_from_trigger(int mode, const Vec3& trigger, float angle);

  // The animation gate: the playback speed of `anim` is above 0.
  bool playing() const;

 private:
  // The mode steps that have more than one line.
  void run_step();
  void whirl_step();
  void strike_step();
  void intro_step();
  // Turns body and neck to the spin angle, then advances it by the frame's time.
  void spin_step();

  int spinmode = Ready;  // content gives the first value, which must be Ready
};

}  // namespace tr
