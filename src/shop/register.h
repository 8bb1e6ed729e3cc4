// Registers the shop's component kinds: the looks, their cards and the records, by the names
// content uses for them. Called once per engine, before content is loaded (see
// register_game_components).
#pragma once

namespace tr {

class ComponentRegistry;

void register_shop_components(ComponentRegistry& registry);

}  // namespace tr
