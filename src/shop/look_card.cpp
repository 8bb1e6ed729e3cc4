/*
 * Paints one shop card from a look and passes taps back to the shop. bind ties the card to its
 * shop and stores the look's id; show then redraws everything from the look and state it is
 * handed, so it can be called again after each change. Choose sends the stored id back, leaving it
 * to the shop to find the look and refresh.
 */
#include "shop/look_card.h"

#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "shop/look_catalogue.h"
#include "shop/shop_screen.h"

namespace tr {

namespace {

// Places swatch `image` in the card's swatch area (pixels from its centre) and paints it.
void draw(Image* image, const char* shape, Vec2 at, Vec2 size, const ColorRGBA& color) {
  if (!image) return;
  image->shape = shape;
  image->color = color;
  if (auto* rect = image->game_object().get_component<UIRect>()) {
    rect->anchored_position = at;
    rect->size_delta = size;
  }
  image->game_object().set_active(true);
}

}  // namespace

void LookCard::visit_fields(FieldVisitor& v) {
  v.field("Name", Name);
  v.field("Status", Status);
  v.field("CoinIcon", CoinIcon);
  v.field("Outline", Outline);
  v.field("Swatches", Swatches);
}

void LookCard::validate(ContentErrors& errors) const {
  if (!Name) errors.add("Name", "needs the Text for the look's name");
  if (!Status) errors.add("Status", "needs the Text for the price or state");
  if (Swatches.size() != 3) errors.add("Swatches", "needs three Images that draw the look");
}

void LookCard::bind(ShopScreen& shop, const Look& look) {
  shop_ = Ref<ShopScreen>(&shop);
  // Only the id is kept, so the card holds no pointer into the catalogue.
  look_ = look.id;
}

void LookCard::show(const Look& look, State state, bool selected, const ColorRGBA& hair) {
  if (Name) Name->set_text(look.name);
  if (Status)
    Status->set_text(state == State::worn    ? "WORN \u2713"
                     : state == State::owned ? "OWNED"
                                             : std::to_string(look.price));
  if (CoinIcon) CoinIcon->set_active(state == State::for_sale);
  if (Outline) Outline->set_active(selected);
  Image* s[3] = {};
  // Hides the swatches first: a hair look draws one shape, and the other two would keep an earlier
  // picture. draw turns back on those it uses and skips entries of s left null.
  for (size_t i = 0; i < 3 && i < Swatches.size(); ++i) {
    s[i] = Swatches[i].get();
    if (s[i]) s[i]->game_object().set_active(false);
  }
  switch (look.kind) {
    case LookKind::hair:
      draw(s[0], "circle", {0, 0}, {64, 64}, look.hair);
      break;
    case LookKind::braid: {
      // Three beads down the card, as wide as the style and overlapping as far as it reaches.
      const Vec2 bead(150 * look.braid.width, 24 * (1 + 2 * look.braid.reach));
      const float round = 150 * look.braid.depth;  // a deep braid reads round
      for (int i = 0; i < 3; ++i) {
        draw(s[i], "rounded", {0, 24.0f - 24.0f * static_cast<float>(i)}, bead, hair);
        if (s[i]) s[i]->corner_radius = round * 0.5f;
      }
      break;
    }
    case LookKind::outfit:
      draw(s[0], "rounded", {0, 14}, {58, 40}, look.shirt);
      draw(s[1], "rect", {0, -16}, {44, 22}, look.pants);
      draw(s[2], "rect", {0, -31}, {52, 9}, look.shoes);
      break;
  }
}

void LookCard::Choose() {
  if (shop_) shop_->choose(look_);
}

}  // namespace tr
