/*
 * When a hair segment enters the switched-on cutting volume, this throws loose pieces from the
 * blades' position and cuts the root hair once. The on/off state lives only in the enabled flag of
 * `hit`, which oncollider and offcollider set and the trigger handler reads.
 */
#include "course/scissors.h"

#include "common/out_of_play.h"
#include "common/tags.h"
#include "course/hair_piece.h"
#include "course/lookups.h"
#include "platform/app/engine.h"
#include "platform/scene/scene.h"

namespace tr {

void scissors::visit_fields(FieldVisitor& v) {
  v.field("hit", hit);
  v.field("hairsigment", hairsigment);
  v.field("GM", GM);
}

void scissors::validate(ContentErrors& errors) const {
  if (!hit)
    errors.add("hit", "needs the cutting volume (a trigger BoxCollider)");
  else if (!hit->is_trigger)
    errors.add("hit", "the cutting volume must be a trigger");
  if (!hairsigment) errors.add("hairsigment", "needs the loose hair piece template");
}

void scissors::start() {
  // Replaces whatever content put in the GM field; each spawned piece is handed this object.
  GM = scene().find_with_tag(tags::GM);
}

void scissors::update() {
  if (out_of_play(scene(), transform().position(), OutOfPlay{.behind = 10, .fallen_below = -5}))
    scene().destroy(game_object());
}

void scissors::on_trigger_enter(Collider& other) {
  // A switched-off volume reports nothing; the check also covers other colliders of this object.
  if (!hit || !hit->is_active_and_enabled()) return;
  if (!other.game_object().compare_tag(tags::Hair)) return;
  const int n = engine().random().range(1, 3);
  const Vec3 at = transform().position();
  for (int i = 0; i < n; ++i)
    spawn_hair_piece(*this, at, hairsigment, GM.get());
  // The cut goes to the root hair, not to the segment that was touched. Without a root hair the
  // pieces still fly and the note is still made.
  if (hair* h = find_root_hair(scene())) h->cut();
  engine().note("cut");
}

void scissors::oncollider() {
  if (hit) hit->set_enabled(true);
}

void scissors::offcollider() {
  if (hit) hit->set_enabled(false);
}

}  // namespace tr
