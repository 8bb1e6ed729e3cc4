// invisiondelete: removes its object each frame once it has fallen below y = -5 or the main
// camera has passed it in z.
#pragma once

#include "platform/scene/component.h"

namespace tr {

class invisiondelete : public Component {
 public:
  void update() override;
};

}  // namespace tr
