/*
 * Works out each frame whether either overlay is active in the hierarchy and sets the Image and
 * Text to the opposite, so no show or hide event has to reach it.
 */
#include "app/HiddenUnderOverlay.h"

#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tr {

void HiddenUnderOverlay::visit_fields(FieldVisitor& v) {
  v.field("win", win);
  v.field("lost", lost);
}

void HiddenUnderOverlay::validate(ContentErrors& errors) const {
  // One overlay is enough, since an empty reference counts as not covering.
  if (!win && !lost) errors.add("win", "needs the overlay (win or lost) it hides under");
}

void HiddenUnderOverlay::late_update() {
  const bool covered = (win && win->active_in_hierarchy()) || (lost && lost->active_in_hierarchy());
  // The components, not the object: this one keeps running to show them again.
  if (Image* i = game_object().get_component<Image>()) i->set_enabled(!covered);
  if (Text* t = game_object().get_component<Text>()) t->set_enabled(!covered);
}

}  // namespace tr
