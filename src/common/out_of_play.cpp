/*
 * Tests the fall limit before looking up the camera, so a fallen object is out of play even in a
 * scene without one.
 */
#include "common/out_of_play.h"

#include "common/tags.h"
#include "platform/scene/scene.h"

namespace tr {

bool out_of_play(const Scene& scene, const Vec3& position, const OutOfPlay& rule) {
  if (position.y < rule.fallen_below) return true;
  const GameObject* camera = scene.find_with_tag(tags::MainCamera);
  if (!camera) return false;
  const Vec3 view = camera->transform().position();
  // With behind = 2 and an object at z = 10, it is out once the camera's z exceeds 12.
  return view.z > position.z + rule.behind || (rule.above_camera && position.y > view.y);
}

}  // namespace tr
