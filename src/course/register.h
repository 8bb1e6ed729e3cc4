// Registers the course objects' component kinds: hazards, balm, triggers and scenery, by the names
// content uses for them. Called once per engine, before content is loaded (see
// register_game_components).
#pragma once

namespace tr {

class ComponentRegistry;

void register_course_components(ComponentRegistry& registry);

}  // namespace tr
