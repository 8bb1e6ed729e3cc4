/*
 * Applies the shared out-of-play test every frame with no margin behind the camera; height above
 * the camera does not count.
 */
#include "course/invisiondelete.h"

#include "common/out_of_play.h"
#include "platform/scene/scene.h"

namespace tr {

void invisiondelete::update() {
  if (out_of_play(scene(), transform().position(), OutOfPlay{.behind = 0, .fallen_below = -5}))
    scene().destroy(game_object());
}

}  // namespace tr
