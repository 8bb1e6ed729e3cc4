// money: a coin on its way to the coin counter. Its spawner makes it a child of the main camera
// and sets selftarget; each fixed step it first glides there in the camera's frame, then flies
// to the counter (tagged "CoinTarget") and is counted at its first trigger entry.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class CoinManager;

class money : public Component {
 public:
  float scale = 1;     // size divisor: local scale = distance to the camera / scale
  Vec3 selftarget{0};  // first goal, in the parent's (the camera's) frame

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void start() override;
  void fixed_update() override;
  void on_trigger_enter(Collider& other) override;

  // True once the coin has left its first goal and flies to the counter.
  bool moving() const { return move; }

 private:
  Ref<CoinManager> target;
  bool move = false;
};

}  // namespace tr
