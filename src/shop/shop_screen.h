// ShopScreen: the title's shop of looks. Its button on the title opens it: the title's own pieces
// give way to a panel of cards, one kind of look at a time (the tabs choose the kind), and the
// camera moves in on the runner. A tapped card's look is shown on the runner; the action button
// buys it (when the coins suffice; otherwise it says how many are missing) or wears it. Closing
// the shop puts the worn looks back on. Purchases and choices are saved by the Wardrobe.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"
#include "shop/look_card.h"
#include "shop/look_catalogue.h"

namespace tr {

class Text;
class Image;
class LookWearer;
class Wardrobe;

class ShopScreen : public Component {
 public:
  Ref<GameObject> Panel;              // the shop's own UI, shown while it is open
  std::vector<Ref<GameObject>> Hide;  // the title's pieces that give way to it
  Ref<LookWearer> Runner;             // the runner the looks are shown on
  Ref<GameObject> Cards;              // the UI rectangle the cards are made in
  TemplateRef Card;
  std::vector<Ref<GameObject>> Tabs;  // hair, braid, outfit: each with an Image to light up
  Ref<Text> ActionLabel;
  Ref<Image> ActionImage;
  Ref<Text> CoinLabel;  // the coins the player has, shown on the title and in the shop
  Ref<Transform> Camera;
  Ref<Transform> ShopView;  // where the camera stands while the shop is open
  ColorRGBA TabColor{0.2f, 0.1f, 0.35f, 0.75f};
  ColorRGBA TabLitColor{1, 0.32f, 0.55f, 1};
  ColorRGBA BuyColor{0.18f, 0.78f, 0.35f, 1};
  ColorRGBA RefusedColor{0.55f, 0.5f, 0.58f, 1};
  ColorRGBA WornColor{0.3f, 0.25f, 0.45f, 0.9f};
  Vec3 CardSpacing{215, 165, 0};  // pixels between card centres: across, down
  int CardsAcross = 3;

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void update() override;

  void OpenShop();
  void CloseShop();
  void ShowHair() { show_kind(LookKind::hair); }
  void ShowBraids() { show_kind(LookKind::braid); }
  void ShowOutfits() { show_kind(LookKind::outfit); }
  // Buys the look being shown, or wears it if it is owned already.
  void Act();

  // A card was tapped: show its look.
  void choose(const std::string& look_id);

  bool is_open() const { return open_; }
  const Look* selected() const { return selected_; }
  // What the action button says, for tests and the refusal message.
  std::string action_text() const;

 private:
  Wardrobe wardrobe();
  void show_kind(LookKind kind);
  void make_cards();
  void refresh();

  LookCatalogue looks_;
  std::vector<Ref<LookCard>> cards_;
  LookKind kind_ = LookKind::hair;
  const Look* selected_ = nullptr;
  std::string refusal_;  // why the last tap of the action button did nothing, until the next
  bool open_ = false;
  Vec3 home_position_{0};
  Rotation home_rotation_;
};

}  // namespace tr
