// A small game scene built in code: the game manager with its HUD pieces, a runner with an
// animator and a short hair chain, the camera rig, the coin counter and tiny level templates.
#pragma once

#include "crowd/CoinManager.h"
#include "flow/GameManager.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"
#include "runner/campos.h"
#include "runner/hair.h"
#include "runner/player.h"
#include "support/test_engine.h"

namespace tr::test {

class GameFixture {
 public:
  explicit GameFixture(int authored_levels = 1, int road_templates = 2, int roads_num = 3);

  // Runs the scene's first frame so every component has started.
  void begin() { t.step(scene, 1); }
  void step(int n = 1) { t.step(scene, n); }
  GameObject& add_coin();

  TestEngine t;
  Scene scene{t.engine};
  GameManager* gm = nullptr;
  player* runner = nullptr;
  hair* roothair = nullptr;
  Animator* anim = nullptr;
  campos* rig = nullptr;
  CoinManager* counter = nullptr;
  Text* level_label = nullptr;
  Text* timer = nullptr;
  Text* endtext = nullptr;
  Text* coinlabel = nullptr;
  GameObject* win = nullptr;
  GameObject* lost = nullptr;
  GameObject* hand = nullptr;
  GameObject* boss = nullptr;
};

}  // namespace tr::test
