#include "course/invisiondelete.h"

#include "course/lookups.h"
#include "platform/scene/scene.h"

namespace tr {

void invisiondelete::update() {
  const Vec3 p = transform().position();
  if (p.y < -5) {
    scene().destroy(game_object());
  } else if (GameObject* cam = find_main_camera(scene());
             cam && p.z < cam->transform().position().z) {
    scene().destroy(game_object());
  }
}

}  // namespace tr
