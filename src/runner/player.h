// player: the runner on the object tagged "Player". Holds the mode (spinmode); each physics
// step the mode step moves it and runs a mode's one-time actions, and late in each frame the
// pose step overrides the body's and the neck's yaw on top of the animation.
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
  int spinmode = Ready;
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
};

}  // namespace tr
