// Registers the game's own component kinds.
#pragma once

namespace tr {
class ComponentRegistry;
void register_game_components(ComponentRegistry& registry);
}  // namespace tr
