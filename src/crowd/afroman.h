// afroman: an afro-haired enemy on the road. Sleeps (model hidden) until the runner is within
// 75; within 20 it runs at the whirling runner or plays its attack while the runner spins on
// the spot, and is knocked away as a ragdoll (bonk) when the hair or the runner touches it in
// either mode; knocked and left well behind the camera, its ragdoll leaves the simulation while
// it stays in the scene. Driven by the scene: start, each fixed step, and trigger entries on its
// capsule.
#pragma once

#include <vector>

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

class afroman : public Component {
 public:
  Ref<Animator> anim;
  std::vector<Ref<Rigidbody>> rbs;   // gathered at start and again at activation
  std::vector<Ref<Collider>> colls;  // gathered at start and again at activation
  Ref<CapsuleCollider> coll;
  float pushstreange = 1;
  Ref<player> PL;  // found at start through the tag "Player"
  Ref<GameObject> model;
  TemplateRef particle;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void fixed_update() override;
  void on_trigger_enter(Collider& other) override;

  // The knock-away: vel is used as the push while the runner spins on the spot.
  void bonk(Vec3 vel);

 private:
  bool knocked_behind_camera() const;

  bool at_rest_behind_ = false;  // its bodies, joints and colliders are switched off
};

}  // namespace tr
