/*
 * Copies `rand` into the game manager's flag whenever the runner enters, using the GM object that
 * start looks up by tag.
 */
#include "course/stoprandom.h"

#include "common/game_flow.h"
#include "common/tags.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"

namespace tr {

void stoprandom::visit_fields(FieldVisitor& v) {
  v.field("MR", MR);
  v.field("rand", rand);
}

void stoprandom::start() {
  if (MR) MR->visible = false;
  GM = scene().find_with_tag(tags::GM);
}

void stoprandom::on_trigger_enter(Collider& other) {
  if (!other.game_object().compare_tag(tags::Player)) return;
  // Without a GM object or its GameFlow the entry changes nothing.
  if (GameFlow* flow = GM ? GM->get_component<GameFlow>() : nullptr) flow->set_stoprandom(rand);
}

}  // namespace tr
