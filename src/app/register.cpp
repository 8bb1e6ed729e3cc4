#include "common/game_components.h"

#include "platform/scene/registry.h"

namespace tr {

void register_app_components(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace tr
