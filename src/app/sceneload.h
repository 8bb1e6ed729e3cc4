// sceneload: the title scene's start button handler. startgame() asks for the game scene (build
// index 1); the load happens at the end of the frame.
#pragma once

#include "platform/scene/component.h"

namespace tr {

class sceneload : public Component {
 public:
  void startgame();
};

}  // namespace tr
