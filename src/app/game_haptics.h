// The game's vibrations: a short buzz when the hair is cut, when someone is knocked down and
// when the boss lands, heard from the engine's notes and sent to the services' vibrate, unless
// the title's switch has them off ("Haptics" in the store). install_game_haptics is called once
// by the executable after the engine is made.
#pragma once

#include <string>

namespace tr {

class Engine;

// Each note's buzz in milliseconds; 0 for a note that has none.
int haptic_buzz_ms(const std::string& note);

// Hears the notes and buzzes. A buzz starts only when none is going on or when it is longer
// than the one going on, so a crowd knocked down in a row does not turn into one long hum.
class HapticCues {
 public:
  explicit HapticCues(Engine& engine) : engine_(&engine) {}
  void hear(const std::string& note);

 private:
  Engine* engine_;
  double buzz_ends_ = -1;  // game time at which the last buzz is over
  int buzz_ms_ = 0;
};

void install_game_haptics(Engine& engine);

}  // namespace tr
