// Registers the application shell's component kinds: settings, social services, HUD pieces and
// screen helpers, by the names content uses for them. Called once per engine, before content is
// loaded (see register_game_components).
#pragma once

namespace tr {

class ComponentRegistry;

void register_app_components(ComponentRegistry& registry);

}  // namespace tr
