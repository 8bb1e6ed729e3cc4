/*
 * Looks the hair up by tag only while it has no reference to it, then writes the share into the x
 * scale and leaves y and z alone; without hair the bar is empty.
 */
#include "app/HairGauge.h"

#include <algorithm>

#include "common/tags.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "runner/hair.h"

namespace tr {

float HairGauge::share(float lengthcurrent) {
  if (!(lengthcurrent > 0)) return 0;  // NaN reads as empty
  // A target of 0.4 fills 0.25 of the bar; 2.0 would give 1.25 and is held at 1.
  return std::min(lengthcurrent / kLongest, 1.0f);
}

void HairGauge::late_update() {
  if (!hair_) {
    GameObject* root = scene().find_with_tag(tags::RootHair);
    hair_ = root ? root->get_component<hair>() : nullptr;
  }
  const float s = hair_ ? share(hair_->target_length()) : 0;
  const Vec3 scale = transform().local_scale();
  transform().set_local_scale(Vec3(s, scale.y, scale.z));
}

}  // namespace tr
