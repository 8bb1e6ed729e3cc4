/*
 * Moves the dryer while the runner is close and turns its trigger events into wind. Stay events
 * push the runner, stickmen and loose hair every step, while enter and exit events only set and
 * clear a wind value on the runner's hair segments. The transform's right direction is read afresh
 * at each event, so turning the object turns the push.
 */
#include "course/dryer.h"

#include "common/out_of_play.h"
#include "common/spinmode.h"
#include "common/tags.h"
#include "course/lookups.h"
#include "crowd/stickman.h"
#include "platform/app/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "runner/hairsigment.h"
#include "runner/player.h"

namespace tr {

void dryer::visit_fields(FieldVisitor& v) {
  v.field("amplitude", amplitude);
  v.field("PL", PL);
}

// The lookup by tag replaces whatever PL held from content. Without a runner PL is null, and the
// dryer neither drifts nor blows stickmen.
void dryer::start() {
  startpos = transform().position();
  GameObject* runner = scene().find_with_tag(tags::Player);
  PL = runner ? runner->get_component<player>() : nullptr;
}

void dryer::fixed_update() {
  if (!PL || PL->mode() == Ready) return;
  if (!(distance(transform().position(), PL->transform().position()) < 75)) return;
  // Measured from startpos, not the current position, so the goal stays put as the dryer moves: a
  // start at z = 100 with amplitude 5 gives z = 95.
  const Vec3 target = startpos - Vec3(0, 0, amplitude);
  transform().set_position(approach(transform().position(), target, 0.01f));
  if (out_of_play(scene(), transform().position(), OutOfPlay{.behind = 0, .fallen_below = -5}))
    scene().destroy(game_object());
}

// Without a BoxCollider the reported depth is 0.
RoadObjectView dryer::road_view() const {
  const auto* volume = game_object().get_component<BoxCollider>();
  return {.effect = RoadEffect::blows,
          .blows_along = transform().right(),
          .blow_depth = volume ? volume->size.z : 0};
}

void dryer::on_trigger_stay(Collider& other) {
  GameObject& body = other.game_object();
  const Vec3 R = transform().right();
  if (body.compare_tag(tags::Player)) {
    body.transform().translate(0.15f * R);
    // Keeps the runner on the road after the push: at x = 2.45 with R = (1, 0, 0), the step
    // reaches 2.6 and is pulled back to 2.5.
    const Vec3 p = body.transform().position();
    body.transform().set_position(Vec3(clamp(p.x, -2.5f, 2.5f), p.y, p.z));
  }
  if (body.compare_tag(tags::stickman)) {
    // Near is measured from the runner, not the stickman: the dryer blows once the runner comes.
    auto* man = body.get_component<stickman>();
    // A stickman can opt out through nodryer, and the limit of 40 is tighter than the 75 at which
    // the dryer starts to drift.
    if (man && !man->nodryer && PL &&
        distance(transform().position(), PL->transform().position()) < 40)
      body.transform().translate(0.15f * R);
  }
  if (body.compare_tag(tags::hairsegment)) {
    // The tagged object may hold several bodies below it, so each one gets the force.
    for (Rigidbody* rb : body.get_components_in_children<Rigidbody>())
      rb->add_force(150.0f * R, ForceMode::force);
  }
}

// The segment keeps this wind until it is changed, so one write on entry is enough.
void dryer::on_trigger_enter(Collider& other) {
  if (other.game_object().compare_tag(tags::Player)) engine().note("blow");
  if (!other.game_object().compare_tag(tags::Hair)) return;
  if (auto* segment = other.game_object().get_component<hairsigment>())
    segment->wind = transform().right();
}

void dryer::on_trigger_exit(Collider& other) {
  if (!other.game_object().compare_tag(tags::Hair)) return;
  if (auto* segment = other.game_object().get_component<hairsigment>()) segment->wind = Vec3(0);
}

}  // namespace tr
