// GameFlow: what the runner, the course and the crowd may ask of the game in play, the game
// manager on the object tagged "GM": the level root that spawned objects go under, the boss of
// the attempt, the level's coins, and the events they report to it. Only the game manager
// changes its own state; they reach it through this and nothing else, so none of their folders
// depends on the flow's.
#pragma once

#include "platform/scene/component.h"

namespace tr {

class GameFlow : public Component {
 public:
  // The current level's root, under which spawned things go with the level; none before the
  // first level is built.
  virtual Transform* level_root() const = 0;
  // The boss's root, found when the attempt started; none before.
  virtual GameObject* boss() const = 0;
  // The runner struck the boss: the level number moves on (it is saved with the next build).
  virtual void boss_struck() = 0;

  // The coin total read from the save, a damaged one read as a safe one (with a warning); the
  // coin counter asks for it once, at its start.
  virtual int read_saved_coins() = 0;
  // A coin reached the counter: counted into the total and the level's coins, unless the total
  // is full (then false).
  virtual bool count_coin() = 0;
  virtual int coins() const = 0;
  virtual int level_coins() const = 0;

  // Whether the boss has landed on a finish step in this level: only the first landing pays.
  virtual bool boss_has_landed() const = 0;
  // The boss landed on the step of `multiplier`: the win watch starts and the sprays play.
  virtual void boss_landed(float multiplier) = 0;

  // What the last stoprandom trigger the runner entered says.
  virtual void set_stoprandom(bool value) = 0;
};

}  // namespace tr
