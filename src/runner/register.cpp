#include "common/game_components.h"

#include "platform/scene/registry.h"

namespace tr {

void register_runner_components(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace tr
