// LevelBuilder: puts a level into the scene for the game manager, from the designer's settings on
// it: the colour theme of the level's number, then an authored level, or past the authored ones a
// level assembled from road sections with a seed of its number, and the level's balm shared out.
// Both draws reseed the shared generator, so the same number always gives the same level.
#pragma once

#include "platform/scene/ref.h"

namespace tr {

class GameManager;
class GameObject;
class Random;
class Scene;

class LevelBuilder {
 public:
  explicit LevelBuilder(const GameManager& design) : design_(design) {}

  // Colours the sky and road materials with the theme of `level` (0-2) and returns it.
  int apply_theme(Random& random, int level) const;
  // Builds `level`; `root` holds the level's root as soon as it exists, before its pieces are
  // built into it.
  void place(Scene& scene, Random& random, int level, Ref<GameObject>& root) const;
  // Shares the level's 1.6 of hair growth among its balm pickups.
  static void share_balm(GameObject* root);

 private:
  const GameManager& design_;
};

}  // namespace tr
