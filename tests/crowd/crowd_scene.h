// A small game scene for the crowd's tests: the runner (tagged "Player", with its animator and
// hair root), the main camera with its rig, the coin counter and the game manager. Their own
// steps are switched off, so only the component under test acts; tests call the trigger hooks
// directly with real colliders, which needs no physics world.
#pragma once

#include "support/expect_vec.h"

#include <string>

#include <gtest/gtest.h>

#include "common/spinmode.h"
#include "common/tags.h"
#include "crowd/CoinManager.h"
#include "crowd/money.h"
#include "flow/GameManager.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "runner/campos.h"
#include "runner/hair.h"
#include "runner/player.h"
#include "support/set_field.h"
#include "support/test_engine.h"

namespace tr::test {

// The camera stands far behind and above the road, so nothing is removed for passing it.
inline const Vec3 kCameraAt{0, 20, -200};

class CrowdScene {
 public:
  explicit CrowdScene(TestEngine& t) : t_(t), scene(t.engine) {
    if (!t.engine.templates().find("crowd_test_coin")) {
      t.add_template("crowd_test_coin", R"({"name": "coin", "tag": "Coin", "components": [
        {"type": "money", "scale": 10}, {"type": "SphereCollider", "is_trigger": true}]})");
      t.add_template("crowd_test_fx", R"({"name": "fx", "components": [
        {"type": "ParticleSystem", "burst": 12}]})");
    }
    coin = TemplateRef(t.engine.templates().find("crowd_test_coin"));
    fx = TemplateRef(t.engine.templates().find("crowd_test_fx"));

    GameObject& r = scene.create_object("runner");
    r.set_tag(tags::Player);
    runner_anim = &r.add_component<Animator>();
    runner = &r.add_component<player>();
    runner->anim = runner_anim;
    test::set_field(*runner, "spinmode", Run);
    runner->set_enabled(false);
    GameObject& h = scene.create_object("roothair", &r.transform());
    h.set_tag(tags::RootHair);
    roothair = &h.add_component<hair>();
    roothair->set_enabled(false);
    runner->roothair = roothair;

    camera = &scene.create_object("camera");
    camera->set_tag(tags::MainCamera);
    camera->transform().set_position(kCameraAt);
    rig = &camera->add_component<campos>();
    rig->set_enabled(false);

    GameObject& g = scene.create_object("gm");
    g.set_tag(tags::GM);
    gm = &g.add_component<GameManager>();
    gm->set_enabled(false);
    level = &scene.create_object("level");
    gm->CurLevel = level;
    gm->PL = runner;
    spray1 = &scene.create_object("spray1").add_component<ParticleSystem>();
    spray2 = &scene.create_object("spray2").add_component<ParticleSystem>();
    gm->_FinishSpray1 = spray1;
    gm->_FinishSpray2 = spray2;

    GameObject& c = scene.create_object("counter", &camera->transform());
    c.set_tag(tags::CoinTarget);
    c.transform().set_local_position(Vec3(-2, 4, 10));
    counter = &c.add_component<CoinManager>();
    coinlabel = &scene.create_object("coinlabel").add_component<Text>();
    icon = &scene.create_object("icon").transform();
    counter->GM = gm;
    counter->coinlabel = coinlabel;
    counter->Image = icon;
  }

  void step(int n = 1) { t_.step(scene, n); }

  // A hair segment (or any tagged body) at `position`, as the hooks are given it.
  Collider& toucher(const Vec3& position, const char* tag = tags::Hair) {
    GameObject& o = scene.create_object(std::string("toucher_") + tag);
    o.set_tag(tag);
    o.transform().set_position(position);
    auto& c = o.add_component<SphereCollider>();
    c.is_trigger = true;
    return c;
  }

  // Released coins (objects tagged "Coin" that carry a money component).
  std::vector<GameObject*> coins() const {
    std::vector<GameObject*> out;
    for (GameObject* o : scene.find_all_with_tag(tags::Coin))
      if (o->get_component<money>()) out.push_back(o);
    return out;
  }
  // Camera children made from the hit-effect template.
  int effects_on_camera() const {
    int n = 0;
    for (Transform* child : camera->transform().children())
      if (child->game_object().name() == "fx") ++n;
    return n;
  }

 private:
  TestEngine& t_;

 public:
  Scene scene;
  TemplateRef coin, fx;
  player* runner = nullptr;
  Animator* runner_anim = nullptr;
  hair* roothair = nullptr;
  GameObject* camera = nullptr;
  campos* rig = nullptr;
  GameManager* gm = nullptr;
  GameObject* level = nullptr;
  ParticleSystem* spray1 = nullptr;
  ParticleSystem* spray2 = nullptr;
  CoinManager* counter = nullptr;
  Text* coinlabel = nullptr;
  Transform* icon = nullptr;
};

}  // namespace tr::test

// Two vectors agree to float rounding.
