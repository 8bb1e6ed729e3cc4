// stup: one step of the finish row, made by the finish builder. When the launched boss first
// touches a step of the row, that step pays the level's multiplied extra coins and raises the
// game manager's win flags; every touch by the boss stops its forward flight and frames it with
// fire. Driven by the scene: trigger entries on the step's volume.
#pragma once

#include "common/game_flow.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tr {

class Text;
class MeshRenderer;

class stup : public Component {
 public:
  Ref<Text> Tmp;         // world-space label showing the multiplier
  Ref<MeshRenderer> Mr;  // its own material instance takes the step's colour
  Ref<GameObject> cam;   // the main camera's object; set by the builder
  float coof = 1;        // the multiplier, 1 + 0.1 * index
  TemplateRef fire;
  TemplateRef Coin;
  Ref<GameFlow> GM;  // set by the builder

  void visit_fields(FieldVisitor& v) override;
  void validate(ContentErrors& errors) const override;
  void on_trigger_enter(Collider& other) override;

  // How many coins a step of multiplier `coof` adds to `level_money` coins: the smallest whole
  // number not below coof * M - M, computed in 32-bit floats; 0 when that is not above 0.
  static int extra_coins(float coof, int level_money);

 private:
  void frame_with_fire(const Vec3& boss);
  void pay_out();
};

}  // namespace tr
