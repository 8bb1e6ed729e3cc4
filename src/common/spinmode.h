// The runner's mode, shared by nearly every component of the game.
#pragma once

namespace tr {

enum SpinMode : int {
  Run = 0,
  Whirl = 1,
  BossStrike = 2,
  Dead = 3,
  IntroSpin = 4,
  Ready = 5,
};

}  // namespace tr
