// Registers the game flow's component kind: the game manager with its operations, by the names
// content uses for them. Called once per engine, before content is loaded (see
// register_game_components).
#pragma once

namespace tr {

class ComponentRegistry;

void register_flow_components(ComponentRegistry& registry);

}  // namespace tr
