#include "crowd/stup.h"

#include <cmath>
#include <initializer_list>

#include "common/tags.h"
#include "crowd/money.h"
#include "platform/app/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "runner/campos.h"

namespace tr {

void stup::visit_fields(FieldVisitor& v) {
  v.field("Tmp", Tmp);
  v.field("Mr", Mr);
  v.field("cam", cam);
  v.field("coof", coof);
  v.field("fire", fire);
  v.field("Coin", Coin);
  v.field("GM", GM);
}

void stup::validate(ContentErrors& errors) const {
  if (!Tmp) errors.add("Tmp", "needs the Text label that shows the multiplier");
  if (!Mr) errors.add("Mr", "needs the MeshRenderer that takes the step's colour");
  if (!Coin) errors.add("Coin", "needs the coin template for the extra coins");
}

int stup::extra_coins(float coof, int level_money) {
  const float M = static_cast<float>(level_money);
  // Kept in 32-bit floats on purpose: step 2's multiplier is stored a little above 1.2, so 25
  // coins pay six extra, not five. The volatile keeps the product rounded to a float (no fused
  // multiply-add folds it into the difference).
  const volatile float product = coof * M;
  const float extra = product - M;
  return extra > 0 ? static_cast<int>(std::ceil(extra)) : 0;
}

void stup::on_trigger_enter(Collider& other) {
  GameObject& boss = other.game_object();
  if (!boss.compare_tag(tags::afrobossroot)) return;

  frame_with_fire(boss.transform().position());
  if (cam) {
    if (auto* rig = cam->get_component<campos>()) {
      rig->target = &transform();
      rig->lenget();
    }
  }
  // The boss drops onto this step: its forward flight stops, its fall and drift go on.
  for (Rigidbody* body : boss.get_components_in_children<Rigidbody>()) {
    body->set_kinematic(false);
    const Vec3 v = body->velocity();
    body->set_velocity(Vec3(v.x, v.y, 0));
  }

  if (!GM || GM->boss_has_landed()) return;  // this level has been paid already
  engine().note("boss_land:" + (Tmp ? Tmp->text() : std::string()));
  pay_out();
  GM->boss_landed(coof);
}

void stup::frame_with_fire(const Vec3& boss) {
  if (!fire) return;
  for (const float side : {-1.5f, 1.5f}) {
    GameObject* fx = scene().instantiate(fire);
    if (!fx) continue;
    fx->transform().set_parent(&transform(), true);
    fx->transform().set_position(boss + Vec3(side, 0, 0));
  }
}

void stup::pay_out() {
  const int n = extra_coins(coof, GM->level_coins());
  if (n == 0 || !cam) return;
  Transform& view = cam->transform();
  Random& random = engine().random();
  for (int i = 0; i < n; ++i) {
    GameObject* coin = scene().instantiate(Coin);
    if (!coin) return;
    // 8 below and 8 ahead of the camera, then fanned out over a half-ellipse on screen.
    coin->transform().set_position(view.position() + Vec3(0, -8, 8));
    coin->transform().set_parent(&view, true);
    const float theta = random.range(0.0f, kPi);
    const float r = random.range(0.0f, 3.0f);
    if (money* m = coin->get_component<money>())
      m->selftarget = coin->transform().local_position() +
                      Vec3(r * std::cos(theta), 2.0f * r * std::sin(theta), 0);
  }
}

}  // namespace tr
