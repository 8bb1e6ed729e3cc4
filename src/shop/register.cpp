/*
 * Makes the shop's component types available to content by string, together with the methods that
 * can be called by name: a card's Choose and the screen's open, close, tab and action handlers.
 * The two records components expose no methods.
 */
#include "shop/register.h"

#include "platform/scene/registry.h"
#include "shop/look_card.h"
#include "shop/look_wearer.h"
#include "shop/shop_screen.h"
#include "shop/title_records.h"
#include "shop/win_records.h"

namespace tr {

void register_shop_components(ComponentRegistry& registry) {
  registry.add<LookWearer>("LookWearer");
  registry.add<LookCard>("LookCard").method("Choose", &LookCard::Choose);
  registry.add<ShopScreen>("ShopScreen")
      .method("OpenShop", &ShopScreen::OpenShop)
      .method("CloseShop", &ShopScreen::CloseShop)
      .method("ShowHair", &ShopScreen::ShowHair)
      .method("ShowBraids", &ShopScreen::ShowBraids)
      .method("ShowOutfits", &ShopScreen::ShowOutfits)
      .method("Act", &ShopScreen::Act);
  registry.add<TitleRecords>("TitleRecords");
  registry.add<WinRecords>("WinRecords");
}

}  // namespace tr
