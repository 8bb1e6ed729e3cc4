// stickman: a bystander on the road. Sleeps (model hidden) until the runner is within 75, then
// stands, walks bouncing between the road edges or dances; falls as a ragdoll when the hair or
// the runner touches it (releasing a coin and a hit effect) or when it is pushed off the road.
// Driven by the scene: start, each fixed step, and trigger entries on its capsule.
#pragma once

#include <vector>

#include "common/road_object.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tr {

class Animator;
class Rigidbody;
class Collider;
class CapsuleCollider;
class player;

class stickman : public Component, public RoadObject {
 public:
  // First: the one field a stickman near the wake distance reads each step, in the cache line
  // it is called by (farther ones sleep out of the step: SleepingStickmen).
  Ref<player> PL;  // found at start through the tag "Player"
  Ref<Animator> anim;
  Ref<Rigidbody> hips;
  std::vector<Ref<Rigidbody>> rbs;   // gathered at activation
  std::vector<Ref<Collider>> colls;  // gathered at activation
  Ref<CapsuleCollider> coll;
  float pushstreange = 1;
  Vec3 speed{0};  // walking displacement per step
  bool dance = false;
  bool nodryer = false;
  Ref<GameObject> model;
  Ref<Transform> stickmanm;
  TemplateRef particle;
  TemplateRef Coin;
  bool stand = true;
  int timetorun = 0;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void fixed_update() override;
  void on_trigger_enter(Collider& other) override;

  // The runner has died: it dances from now on (a walker first bounces back off an edge).
  void start_dancing();
  RoadObjectView road_view() const override { return {.effect = RoadEffect::pays_coin}; }

 private:
  // Shows the model, matches the runner's playback speed and gathers the ragdoll.
  void activate();
  void fall_off_road(float x);
  void walk(float x);
  // Removes the stickman once its hips are behind or above the camera, or far below the road.
  void removal_test();
  void release_coin();
  void show_hit_effect();

  int timer = 0;
};

}  // namespace tr
