// LookCard: one card of the shop, made by the ShopScreen from the card template for each look of
// the catalogue. It shows the look (swatches in its colours, or a little braid in its style), its
// name and what it costs or that it is owned or worn; tapping it (its button calls Choose) shows
// the look on the runner.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Text;
class Image;
class ShopScreen;
struct Look;

class LookCard : public Component {
 public:
  Ref<Text> Name;
  Ref<Text> Status;
  Ref<GameObject> CoinIcon;          // beside the price, hidden once the look is owned
  Ref<GameObject> Outline;           // shown around the card being looked at
  std::vector<Ref<Image>> Swatches;  // three shapes that draw the look

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;

  void bind(ShopScreen& shop, const Look& look);
  const std::string& look_id() const { return look_; }

  enum class State { for_sale, owned, worn };
  // `hair` colours the little braid of a braid style.
  void show(const Look& look, State state, bool selected, const ColorRGBA& hair);

  void Choose();

 private:
  Ref<ShopScreen> shop_;
  std::string look_;
};

}  // namespace tr
