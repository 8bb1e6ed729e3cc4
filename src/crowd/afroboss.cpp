/*
 * Holds the boss still and facing the runner until the runner's mode becomes BossStrike, then
 * turns it into a pushed ragdoll. start gathers the bodies and finds the runner; fixed_update does
 * the rest, with the Animator's enabled flag as the record of whether the launch has happened.
 */
#include "crowd/afroboss.h"
#include "platform/app/engine.h"

#include "common/spinmode.h"
#include "common/tags.h"
#include "crowd/ragdoll.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "runner/hair.h"
#include "runner/player.h"

namespace tr {

void afroboss::visit_fields(FieldVisitor& v) {
  v.field("anim", anim);
  v.field("pushstreange", pushstreange);
  v.field("rb", rb);
}

void afroboss::validate(ContentErrors& errors) const {
  if (!anim) errors.add("anim", "needs the boss's Animator: its enabled flag marks the launch");
  if (!rb) errors.add("rb", "needs the body freed at the launch");
}

void afroboss::start() {
  rbs.clear();
  for (Rigidbody* body : game_object().get_components_in_children<Rigidbody>()) {
    // Kinematic bodies are not moved by forces, so the boss stays put until push_ragdoll frees
    // them.
    body->set_kinematic(true);
    rbs.emplace_back(body);
  }
  if (GameObject* runner = scene().find_with_tag(tags::Player))
    PL = runner->get_component<player>();
}

void afroboss::fixed_update() {
  if (!PL) return;
  if (PL->mode() != BossStrike) {
    transform().look_at(PL->transform().position(), Vec3(0, 1, 0));
    return;
  }
  if (!anim || !anim->enabled()) return;  // launched once only
  anim->set_enabled(false);
  engine().note("boss_launch");
  if (rb) rb->set_kinematic(false);
  const float L = PL->roothair ? PL->roothair->target_length() : 0.0f;
  // The clamp gives even a bald runner a push of half strength. With pushstreange 10, length 0
  // gives (0, 2.5, 5) and length 2 gives (0, 10, 20).
  const float k = clamp(L, 0.5f, 100.0f);
  // Up and forward over the finish steps, farther the longer the hair.
  push_ragdoll(rbs, pushstreange * Vec3(0, 0.5f, 1) * k, ForceMode::impulse);
}

}  // namespace tr
