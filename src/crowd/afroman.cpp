#include "crowd/afroman.h"
#include "platform/app/engine.h"

#include "common/out_of_play.h"
#include "common/spinmode.h"
#include "common/tags.h"
#include "crowd/ragdoll.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/out_of_simulation.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "runner/hair.h"
#include "runner/player.h"

namespace tr {

namespace {

constexpr float kAfromanWakeDistance = 75;
constexpr float kReactDistance = 20;
constexpr float kFullHair = 1.6f;
// A knocked afroman this far behind the camera is never seen moving again.
constexpr OutOfPlay kLiesBehind{.behind = 10};

}  // namespace

void afroman::visit_fields(FieldVisitor& v) {
  v.field("anim", anim);
  v.field("rbs", rbs);
  v.field("colls", colls);
  v.field("coll", coll);
  v.field("pushstreange", pushstreange);
  v.field("model", model);
  v.field("particle", particle);
}

void afroman::validate(ContentErrors& errors) const {
  if (!anim) errors.add("anim", "needs the model's Animator");
  if (!coll) errors.add("coll", "needs the root's CapsuleCollider through which it is touched");
  if (!model) errors.add("model", "needs the visible model, hidden until the runner is near");
}

void afroman::start() {
  if (GameObject* runner = scene().find_with_tag(tags::Player))
    PL = runner->get_component<player>();
  gather_ragdoll(game_object(), rbs, colls);
  if (model) model->set_active(false);
}

void afroman::fixed_update() {
  if (!PL) return;
  if (!at_rest_behind_ && knocked_behind_camera()) {
    // Its ragdoll would tumble on unseen; it stays in the scene, frozen in its last pose.
    take_out_of_simulation(game_object());
    at_rest_behind_ = true;
  }
  const Vec3 runner = PL->transform().position();
  const float d = distance(transform().position(), runner);
  if (!(d < kAfromanWakeDistance)) return;

  if (model && !model->active_self()) {
    model->set_active(true);
    if (anim && PL->anim) anim->speed = PL->anim->speed;
    gather_ragdoll(game_object(), rbs, colls);
  }

  if (!(d < kReactDistance) || !anim || !anim->enabled()) return;

  if (PL->mode() == Whirl) {
    anim->set_bool("run", true);
    // The longer the hair, the slower it closes in: 0.4 per step bald, 0 with full hair.
    const float L = PL->roothair ? PL->roothair->target_length() : 0.0f;
    const Vec3 dir = normalized_or_zero(runner - transform().position());
    transform().set_position(transform().position() + dir * (kFullHair - L) * 0.25f);
    transform().look_at(runner, Vec3(0, 1, 0));
  }
  if (PL->mode() == IntroSpin) anim->set_bool("attack", true);
}

bool afroman::knocked_behind_camera() const {
  // The first body is the hips.
  if (!anim || anim->enabled() || rbs.empty() || !rbs.front()) return false;
  return out_of_play(scene(), rbs.front()->transform().position(), kLiesBehind);
}

void afroman::on_trigger_enter(Collider& other) {
  if (!PL) return;
  const GameObject& hitter = other.game_object();
  if (!hitter.compare_tag(tags::Hair) && !hitter.compare_tag(tags::Player)) return;
  if (PL->mode() != Whirl && PL->mode() != IntroSpin) return;
  // Away from the contact, plus up; a contact at its very position only lifts it.
  const Vec3 away = normalized_or_zero(transform().position() - other.transform().position());
  bonk(away * 2.0f + Vec3(0, 3, 0));
}

void afroman::bonk(Vec3 vel) {
  if (anim) anim->set_enabled(false);
  engine().note("afroman_down");
  const int mode = PL ? PL->mode() : Run;
  // Struck while whirling along the road it always flies up and forward.
  const Vec3 v = mode == IntroSpin ? vel : Vec3(0, 1, 2);
  push_ragdoll(rbs, v * pushstreange, ForceMode::impulse);
  ragdoll_colliders_on(colls, coll.get());
  spawn_with_camera(scene(), particle, transform().position() + Vec3(0, 3, 0) + Vec3(0, 0, -2));
}

}  // namespace tr
