// Registers every component kind the platform provides (physics, rendering, UI, animation).
#pragma once

namespace tr {
class ComponentRegistry;
void register_platform_components(ComponentRegistry& registry);
}  // namespace tr
