// Registers every component kind of the game, folder by folder, on an engine's registry: what a
// program that plays the game (the game itself, its tests, benchmarks and fuzzers) does before
// it loads content. Here, at the top of the game's folders, since it names them all.
#pragma once

namespace tr {

class ComponentRegistry;

void register_game_components(ComponentRegistry& registry);

}  // namespace tr
