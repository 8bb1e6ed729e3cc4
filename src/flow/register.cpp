/*
 * Registers GameManager and binds five of its operations to strings; content finds them by these
 * strings, so renaming one here breaks its users.
 */
#include "flow/register.h"

#include "flow/GameManager.h"
#include "platform/scene/registry.h"

namespace tr {

void register_flow_components(ComponentRegistry& registry) {
  registry.add<GameManager>("GameManager")
      .method("createlevel", &GameManager::createlevel)
      .method("firstcreatelevel", &GameManager::firstcreatelevel)
      .method("startlevel", &GameManager::startlevel)
      .method("clicktonexttrue", &GameManager::clicktonexttrue)
      .method("nextfalse", &GameManager::nextfalse);
}

}  // namespace tr
