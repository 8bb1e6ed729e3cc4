// Registers the crowd's component kinds: stickmen, afromen, the boss, the finish steps and the
// coins, by the names content uses for them. Called once per engine, before content is loaded (see
// register_game_components).
#pragma once

namespace tr {

class ComponentRegistry;

void register_crowd_components(ComponentRegistry& registry);

}  // namespace tr
