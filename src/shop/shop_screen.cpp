/*
 * Runs the shop as a small state machine over whether it is open, the kind on show, the selected
 * look and a refusal message. The handlers change that state and then call refresh, which redraws
 * the runner, cards, tabs and action button from it and from a wardrobe built anew on the store.
 * start must load the catalogue before the cards are made from it, and selected_ may point into
 * that catalogue, so it has to stay unchanged afterwards. update only moves the camera, following
 * open_.
 */
#include "shop/shop_screen.h"

#include <cmath>

#include "platform/app/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "shop/look_wearer.h"
#include "shop/wardrobe.h"

namespace tr {

namespace {

void set_active(const Ref<GameObject>& object, bool active) {
  if (object) object->set_active(active);
}

}  // namespace

void ShopScreen::visit_fields(FieldVisitor& v) {
  v.field("Panel", Panel);
  v.field("Hide", Hide);
  v.field("Runner", Runner);
  v.field("Cards", Cards);
  v.field("Card", Card);
  v.field("Tabs", Tabs);
  v.field("ActionLabel", ActionLabel);
  v.field("ActionImage", ActionImage);
  v.field("CoinLabel", CoinLabel);
  v.field("Camera", Camera);
  v.field("ShopView", ShopView);
  v.field("TabColor", TabColor);
  v.field("TabLitColor", TabLitColor);
  v.field("BuyColor", BuyColor);
  v.field("RefusedColor", RefusedColor);
  v.field("WornColor", WornColor);
  v.field("CardSpacing", CardSpacing);
  v.field("CardsAcross", CardsAcross);
}

void ShopScreen::validate(ContentErrors& errors) const {
  if (!Panel) errors.add("Panel", "needs the shop's panel");
  if (!Runner) errors.add("Runner", "needs the LookWearer of the runner the looks are shown on");
  if (!Cards) errors.add("Cards", "needs the UI rectangle the cards are made in");
  if (!Card) errors.add("Card", "needs the card template (a LookCard)");
  if (Tabs.size() != 3) errors.add("Tabs", "needs three tabs: hair, braid, outfit");
  if (!ActionLabel) errors.add("ActionLabel", "needs the Text of the buy and wear button");
  if (CardsAcross < 1) errors.add("CardsAcross", "must be at least 1");
}

Wardrobe ShopScreen::wardrobe() {
  return Wardrobe(looks_, engine().store());
}

void ShopScreen::start() {
  std::vector<ContentError> errors;  // reported once, at start-up
  looks_ = LookCatalogue::load(engine().config().assets_dir, errors);
  // The scene's starting view is recorded before update can move the camera, since closing the
  // shop glides back to it.
  if (Camera) {
    home_position_ = Camera->position();
    home_rotation_ = Camera->rotation();
  }
  make_cards();
  set_active(Panel, false);
  refresh();
}

void ShopScreen::make_cards() {
  if (!Cards || !Card) return;
  // Positions are counted per kind because all kinds share one area and only one is shown at a
  // time; each kind therefore starts again at the top left.
  int index_in_kind[3] = {0, 0, 0};
  for (const Look& look : looks_.looks()) {
    GameObject* card = scene().instantiate(Card, &Cards->transform());
    if (!card) continue;
    card->set_name("look_" + look.id);  // scripts tap cards by this name
    auto* face = card->get_component<LookCard>();
    if (!face) continue;
    face->bind(*this, look);
    cards_.emplace_back(face);
    const int i = index_in_kind[static_cast<int>(look.kind)]++;
    if (auto* rect = card->get_component<UIRect>()) {
      // With three across, the fifth card of a kind has i = 4 and lands in column 1, row 1.
      // CardsAcross must not be 0 here, which validate demands.
      const int column = i % CardsAcross;
      const int row = i / CardsAcross;
      // Rows centred across the panel, filled from the top.
      const float across = (static_cast<float>(column) - (CardsAcross - 1) * 0.5f) * CardSpacing.x;
      rect->anchored_position = Vec2(across, -CardSpacing.y * static_cast<float>(row));
    }
  }
}

void ShopScreen::update() {
  if (!Camera || !ShopView) return;
  // The camera glides between the title's view and the shop's in about half a second.
  const Vec3 to = open_ ? ShopView->position() : home_position_;
  const Rotation turn = open_ ? ShopView->rotation() : home_rotation_;
  // The exponential makes the glide independent of frame rate: however half a second is cut into
  // frames, about exp(-4), or 2%, of the turn remains.
  const float f = 1 - std::exp(-8 * engine().time().delta_time);
  // Once closed and within 0.001 of home, the camera is no longer written to each frame.
  if (!open_ && glm::length(Camera->position() - home_position_) < 1e-3f) return;
  Camera->set_position(approach(Camera->position(), to, f));
  Camera->set_rotation(Rotation(glm::slerp(Camera->rotation().quat(), turn.quat(), f)));
}

void ShopScreen::OpenShop() {
  if (open_) return;
  open_ = true;
  for (const auto& o : Hide)
    set_active(o, false);
  set_active(Panel, true);
  kind_ = LookKind::hair;
  // Starts from the worn look, so opening the shop changes nothing on the runner.
  selected_ = wardrobe().worn(kind_);
  refusal_.clear();
  refresh();
}

void ShopScreen::CloseShop() {
  if (!open_) return;
  open_ = false;
  set_active(Panel, false);
  for (const auto& o : Hide)
    set_active(o, true);
  // With nothing selected, the refresh below dresses the runner in the worn looks again, dropping
  // one that was only being tried on.
  selected_ = nullptr;
  refusal_.clear();
  refresh();
}

void ShopScreen::show_kind(LookKind kind) {
  kind_ = kind;
  selected_ = wardrobe().worn(kind);
  refusal_.clear();
  refresh();
}

void ShopScreen::choose(const std::string& look_id) {
  const Look* look = looks_.find(look_id);
  if (!look) return;
  // Follows the look's own kind, so choosing by id also brings up the right tab and cards. An
  // unknown id changes nothing.
  kind_ = look->kind;
  selected_ = look;
  refusal_.clear();
  refresh();
}

void ShopScreen::Act() {
  if (!selected_) return;
  Wardrobe w = wardrobe();
  const Look& look = *selected_;
  if (w.wears(look)) return;  // "WEARING": nothing to do
  // One button both buys and wears; ownership decides which, just as it decides the button's text
  // in refresh.
  const bool buying = !w.owns(look);
  const Wardrobe::Result result = buying ? w.buy(look) : w.wear(look);
  // Cleared after each attempt, so a success does not leave an earlier refusal on the button.
  refusal_.clear();
  switch (result) {
    case Wardrobe::Result::done:
      engine().note((buying ? "bought:" : "worn:") + look.id);
      break;
    case Wardrobe::Result::too_few_coins:
      // A price of 500 with 380 coins gives "NEED 120 MORE COINS".
      refusal_ = "NEED " + std::to_string(look.price - w.coins()) + " MORE COINS";
      break;
    case Wardrobe::Result::not_saved:
      refusal_ = "NOT SAVED: TRY AGAIN";
      break;
    // No message for these: the refresh below reads ownership again and labels the button to
    // match.
    case Wardrobe::Result::owned_already:
    case Wardrobe::Result::not_owned:
      break;
  }
  refresh();
}

std::string ShopScreen::action_text() const {
  return ActionLabel ? ActionLabel->text() : std::string();
}

// Must follow any change to kind_, selected_, refusal_ or the wardrobe, as nothing else updates
// the display. It can be called at any time, since it rebuilds rather than adjusts.
void ShopScreen::refresh() {
  Wardrobe w = wardrobe();
  if (CoinLabel) CoinLabel->set_text(std::to_string(w.coins()));
  // The runner wears what is worn, with the look being considered over it.
  if (Runner) {
    // Has to come before show: it also undoes the look tried on before, and in the other order it
    // would cover the selected one.
    Runner->show_worn(w);
    if (selected_) Runner->show(*selected_);
  }
  const Look* hair =
      selected_ && selected_->kind == LookKind::hair ? selected_ : w.worn(LookKind::hair);
  // If no hair look is worn or selected, a default colour stands in for the little braids.
  const ColorRGBA hair_color = hair ? hair->hair : ColorRGBA{};
  for (const Ref<LookCard>& card : cards_) {
    if (!card) continue;
    const Look* look = looks_.find(card->look_id());
    const bool shown = look && look->kind == kind_;
    card->game_object().set_active(shown);
    if (!shown) continue;
    // Worn is tested first, so a look that is both worn and owned is marked as worn.
    const LookCard::State state = w.wears(*look)  ? LookCard::State::worn
                                  : w.owns(*look) ? LookCard::State::owned
                                                  : LookCard::State::for_sale;
    // The selection is compared by address, so selected_ must point into looks_, not at a copy.
    card->show(*look, state, look == selected_, hair_color);
  }
  // A tab is lit when its index equals the kind's enum value, so Tabs must be in the order hair,
  // braid, outfit.
  for (size_t i = 0; i < Tabs.size(); ++i) {
    if (!Tabs[i]) continue;
    if (auto* image = Tabs[i]->get_component<Image>())
      image->color = static_cast<int>(i) == static_cast<int>(kind_) ? TabLitColor : TabColor;
  }
  if (!ActionLabel || !selected_) return;
  std::string text;
  ColorRGBA color = BuyColor;
  // A refusal takes the place of the usual text until another look or tab is picked or the button
  // is pressed again.
  if (!refusal_.empty()) {
    text = refusal_;
    color = RefusedColor;
  } else if (w.wears(*selected_)) {
    text = "WEARING \u2713";
    color = WornColor;
  } else if (w.owns(*selected_)) {
    text = "WEAR";
  } else {
    text = "BUY FOR " + std::to_string(selected_->price);
    // The price stays readable in the refusal colour; pressing the button then tells how many
    // coins are lacking.
    if (w.coins() < selected_->price) color = RefusedColor;
  }
  ActionLabel->set_text(text);
  if (ActionImage) ActionImage->color = color;
}

}  // namespace tr
