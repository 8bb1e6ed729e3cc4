// Registers the runner's component kinds: the runner, its hair chain and braid, the camera rig, by
// the names content uses for them. Called once per engine, before content is loaded (see
// register_game_components).
#pragma once

namespace tr {

class ComponentRegistry;

void register_runner_components(ComponentRegistry& registry);

}  // namespace tr
