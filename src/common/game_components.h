// Registers the game's own component kinds, one function per subsystem.
#pragma once

namespace tr {

class ComponentRegistry;

void register_runner_components(ComponentRegistry& registry);
void register_flow_components(ComponentRegistry& registry);
void register_course_components(ComponentRegistry& registry);
void register_crowd_components(ComponentRegistry& registry);
void register_app_components(ComponentRegistry& registry);
void register_shop_components(ComponentRegistry& registry);

// Gathers the six subsystem functions into one call, so that a caller need not know the
// subsystems. A new subsystem needs both a declaration above and a call here, or its component
// names stay unknown to the registry.
inline void register_game_components(ComponentRegistry& registry) {
  register_runner_components(registry);
  register_flow_components(registry);
  register_course_components(registry);
  register_crowd_components(registry);
  register_app_components(registry);
  register_shop_components(registry);
}

}  // namespace tr
