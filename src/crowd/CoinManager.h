// CoinManager: the coin counter on the object tagged "CoinTarget". Shows the coin total, counts
// arriving coins into the game manager and makes the coin icon swell and shrink back.
#pragma once

#include "common/game_flow.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Text;

class CoinManager : public Component {
 public:
  Ref<GameFlow> GM;
  Ref<Text> coinlabel;
  Ref<Transform> Image;

  void visit_fields(FieldVisitor& v) override;
  void start() override;
  void fixed_update() override;

  void addcoin();
};

}  // namespace tr
