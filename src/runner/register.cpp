/*
 * Ties each runner component type to the string that content names it by; player and campos also
 * list the methods that can be called by name, and the other four expose none.
 */
#include "runner/register.h"

#include "platform/scene/registry.h"
#include "runner/braid.h"
#include "runner/campos.h"
#include "runner/copyposition.h"
#include "runner/hair.h"
#include "runner/hairsigment.h"
#include "runner/player.h"

namespace tr {

void register_runner_components(ComponentRegistry& registry) {
  registry.add<player>("player")
      .method("regdollOn", &player::regdollOn)
      .method("regdollOff", &player::regdollOff);
  registry.add<hair>("hair");
  registry.add<hairsigment>("hairsigment");
  registry.add<braid>("braid");
  registry.add<campos>("campos").method("lenget", &campos::lenget);
  registry.add<copyposition>("copyposition");
}

}  // namespace tr
