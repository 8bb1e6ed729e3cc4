// afroboss: the boss at the end of the course. Watches the runner until it strikes
// (BossStrike), then is launched once as a ragdoll along the road, farther the longer the hair,
// to land on one of the finish steps. Driven by the scene: start and each fixed step.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Animator;
class Rigidbody;
class player;

class afroboss : public Component {
 public:
  Ref<Animator> anim;  // enabled until the launch
  float pushstreange = 1;
  Ref<player> PL;     // found at start through the tag "Player"
  Ref<Rigidbody> rb;  // one further body freed at the launch

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void fixed_update() override;

 private:
  std::vector<Ref<Rigidbody>> rbs;  // every body of the boss, gathered at start
};

}  // namespace tr
