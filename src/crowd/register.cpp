/*
 * Ties each crowd component class to the name the registry knows it by; CoinManager also has its
 * addcoin method registered by name, which makes it reachable without the C++ type.
 */
#include "crowd/register.h"

#include "crowd/CoinManager.h"
#include "crowd/afroboss.h"
#include "crowd/afroman.h"
#include "crowd/finish.h"
#include "crowd/money.h"
#include "crowd/stickman.h"
#include "crowd/stup.h"
#include "platform/scene/registry.h"

namespace tr {

void register_crowd_components(ComponentRegistry& registry) {
  registry.add<stickman>("stickman");
  registry.add<afroman>("afroman");
  registry.add<afroboss>("afroboss");
  registry.add<finish>("finish");
  registry.add<stup>("stup");
  registry.add<money>("money");
  registry.add<CoinManager>("CoinManager").method("addcoin", &CoinManager::addcoin);
}

}  // namespace tr
