/*
 * Asks the engine's scene manager for scene 1 when startgame() is called.
 */
#include "app/sceneload.h"

#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"

namespace tr {

void sceneload::startgame() {
  engine().scenes().load(1);
}

}  // namespace tr
