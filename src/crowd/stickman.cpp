/*
 * Runs one bystander from hidden to removed. start() looks up the runner, and fixed_update() does
 * nothing until the runner is near; it then activates the model once and moves the stickman by its
 * stand, walk or dance state. The enabled Animator marks a stickman that is still up: leaving the
 * road or being hit switches it off, which ends the walking and makes later hits count for
 * nothing. The removal test goes on after the fall.
 */
#include "crowd/stickman.h"

#include "platform/app/engine.h"

#include "common/out_of_play.h"
#include "common/spinmode.h"
#include "common/tags.h"
#include "crowd/money.h"
#include "crowd/ragdoll.h"
#include "crowd/sleeping_stickmen.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "runner/player.h"

namespace tr {

namespace {

constexpr float kWakeDistance = 75;
// Lies outside kWalkEdge, so a walker turns before it would fall; only a sideways step longer than
// 0.34 could skip the turn.
constexpr float kRoadEdge = 3;
// Walkers turn back here; compared in double, as the designers' numbers were.
constexpr double kWalkEdge = 2.66;

}  // namespace

// PL and timer are left out because they are run-time state: start() finds the one and the
// standing count advances the other.
void stickman::visit_fields(FieldVisitor& v) {
  v.field("anim", anim);
  v.field("hips", hips);
  v.field("rbs", rbs);
  v.field("colls", colls);
  v.field("coll", coll);
  v.field("pushstreange", pushstreange);
  v.field("speed", speed);
  v.field("dance", dance);
  v.field("nodryer", nodryer);
  v.field("model", model);
  v.field("stickmanm", stickmanm);
  v.field("particle", particle);
  v.field("Coin", Coin);
  v.field("stand", stand);
  v.field("timetorun", timetorun);
}

void stickman::validate(ContentErrors& errors) const {
  if (!anim) errors.add("anim", "needs the model's Animator");
  if (!hips) errors.add("hips", "needs the ragdoll's hip body: it decides removal");
  if (!coll) errors.add("coll", "needs the root's CapsuleCollider through which it is touched");
  if (!model) errors.add("model", "needs the visible model, hidden until the runner is near");
  if (!stickmanm) errors.add("stickmanm", "needs the part turned around when standing ends");
  if (!Coin) errors.add("Coin", "needs the coin template released when knocked down");
}

// Hiding the model also arms activate(), since fixed_update() takes a hidden model to mean that
// activation is still due.
void stickman::start() {
  if (model) model->set_active(false);
  if (GameObject* runner = scene().find_with_tag(tags::Player))
    PL = runner->get_component<player>();
  // Far from the runner it sleeps out of the step's walk until the runner comes near.
  if (PL && !(distance(transform().position(), PL->transform().position()) <
              kWakeDistance + SleepingStickmen::kMargin))
    scene().system<SleepingStickmen>().add(*this, PL->transform(), kWakeDistance);
}

void stickman::fixed_update() {
  if (!PL) return;
  const Vec3 pos = transform().position();
  if (!(distance(pos, PL->transform().position()) < kWakeDistance)) return;

  if (model && !model->active_self()) activate();

  if (anim && anim->enabled() && PL->mode() != Ready) {
    const float x = pos.x;
    if (x < -kRoadEdge || x > kRoadEdge) {
      fall_off_road(x);
    } else if (stand) {
      // Counts steps, and only once the runner has left Ready. With timetorun 50 it stands for 50
      // steps, turns on the 51st and first walks on the 52nd.
      timer += 1;
      if (timer > timetorun) {
        anim->set_bool("stand", false);
        stand = false;
        if (stickmanm) stickmanm->set_rotation(Rotation::euler(0, -180, 0));
      } else {
        anim->set_bool("stand", true);
      }
    } else {
      walk(x);
    }
  }

  removal_test();
}

// A stickman still standing finishes its count first, because fixed_update() tests stand before it
// calls walk().
void stickman::start_dancing() {
  if (anim) anim->set_bool("dance", true);
  dance = true;
}

// Needs model and PL set, which fixed_update() has checked. The playback speed is copied once, so
// later changes to the runner's are not followed.
void stickman::activate() {
  model->set_active(true);
  if (anim && PL->anim) anim->speed = PL->anim->speed;
  gather_ragdoll(game_object(), rbs, colls);
  if (coll) coll->set_enabled(true);
}

void stickman::fall_off_road(float x) {
  // Makes the fall happen once: the next step finds the Animator off and skips the edge test.
  anim->set_enabled(false);
  engine().note("stickman_down");
  // Away from the road's centre line: it falls off the side it left by.
  push_ragdoll(rbs, Vec3(0.5f * x * pushstreange, 0, 0), ForceMode::force);
  ragdoll_colliders_on(colls, coll.get());
}

void stickman::walk(float x) {
  const double xd = x;
  // Tests the place, not the direction. At x 2.64 with speed.x 0.05 it steps to 2.69, then turns
  // and steps back to 2.64, inside the edge again.
  if (xd <= -kWalkEdge || xd >= kWalkEdge) {
    // A dancer that drifted onto the edge still bounces back once.
    speed.x = -speed.x;
  } else if (dance) {
    return;
  }
  transform().set_position(transform().position() + speed);
}

// Runs last in the step, so nothing uses the stickman after destroy(). Without hips it is never
// removed here.
void stickman::removal_test() {
  constexpr OutOfPlay kLeavesPlay{.behind = 0, .fallen_below = -8, .above_camera = true};
  if (hips && out_of_play(scene(), hips->transform().position(), kLeavesPlay))
    scene().destroy(game_object());
}

void stickman::on_trigger_enter(Collider& other) {
  const GameObject& hitter = other.game_object();
  if (!hitter.compare_tag(tags::Hair) && !hitter.compare_tag(tags::Player)) return;
  if (!anim || !anim->enabled()) return;
  anim->set_enabled(false);
  engine().note("stickman_down");

  // A hit at the stickman's very position has no direction: it is then only lifted.
  const Vec3 dir = normalized_or_zero(other.transform().position() - transform().position());
  // dir points at the hitter, so the minus signs push away from it. A hitter straight behind gives
  // dir (0, 0, -1), and p = 5 then pushes with (0, 5, 10).
  const float p = pushstreange;
  push_ragdoll(rbs, Vec3(-dir.x * p, p, -2.0f * dir.z * p), ForceMode::force);
  ragdoll_colliders_on(colls, coll.get());

  release_coin();
  show_hit_effect();
}

void stickman::release_coin() {
  GameObject* coin = spawn_with_camera(scene(), Coin, transform().position() + Vec3(0, 2, 0));
  if (!coin) return;
  // 2 up in the camera's own frame: the coin rises on screen before it flies to the counter.
  if (money* m = coin->get_component<money>())
    m->selftarget = coin->transform().local_position() + Vec3(0, 2, 0);
}

void stickman::show_hit_effect() {
  spawn_with_camera(scene(), particle, transform().position() + Vec3(0, 3, 0) + Vec3(0, 0, -2));
}

}  // namespace tr
