#include "platform/app/platform_components.h"

#include "platform/scene/registry.h"
#include "platform/scene/spinner.h"

namespace tr {

void register_platform_components(ComponentRegistry& registry) {
  registry.add<Spinner>("Spinner");
}

}  // namespace tr
