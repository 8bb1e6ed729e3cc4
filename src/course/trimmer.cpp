/*
 * Slides a clipper between the road edges in fixed steps and, for as long as hair stays inside its
 * trigger, shaves the root hair and now and then throws off a piece. start finds the runner, whose
 * mode and distance gate the movement, and the GM object passed to the pieces.
 */
#include "course/trimmer.h"

#include "common/out_of_play.h"
#include "common/spinmode.h"
#include "common/tags.h"
#include "course/hair_piece.h"
#include "course/lookups.h"
#include "platform/app/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "runner/player.h"

namespace tr {

void trimmer::visit_fields(FieldVisitor& v) {
  v.field("speed", speed);
  v.field("hairsigment", hairsigment);
  v.field("PL", PL);
  v.field("GM", GM);
}

void trimmer::validate(ContentErrors& errors) const {
  if (!hairsigment) errors.add("hairsigment", "needs the loose hair piece template");
}

void trimmer::start() {
  GameObject* runner = scene().find_with_tag(tags::Player);
  PL = runner ? runner->get_component<player>() : nullptr;
  GM = scene().find_with_tag(tags::GM);
}

void trimmer::fixed_update() {
  // While waiting here or at the distance check below, the removal test at the end is not reached
  // either.
  if (!PL || PL->mode() == Ready) return;
  if (!(distance(transform().position(), PL->transform().position()) < 65)) return;
  const double x = transform().position().x;
  // The flip comes before the move, so a crossing is undone one step later: from 2.6 with speed
  // 0.1 it reaches 2.7, turns, and is back at 2.6.
  if (x <= -kEdge || x >= kEdge) speed.x = -speed.x;
  transform().set_position(transform().position() + speed);
  if (out_of_play(scene(), transform().position(), OutOfPlay{.behind = 10}))
    scene().destroy(game_object());
}

RoadObjectView trimmer::road_view() const {
  return {.effect = RoadEffect::cuts_hair, .turns_at = static_cast<float>(kEdge)};
}

void trimmer::on_trigger_stay(Collider& other) {
  if (!other.game_object().compare_tag(tags::Hair)) return;
  if (engine().random().range(0, 5) > 3)
    spawn_hair_piece(*this, transform().position(), hairsigment, GM.get());
  // Shaving does not depend on the draw above, which decides only whether a piece flies.
  if (hair* h = find_root_hair(scene())) h->shave();
  engine().note("shave");
}

}  // namespace tr
