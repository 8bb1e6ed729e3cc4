// The game's sounds: the bank of effects and the music, made in code, and the cues that turn
// the game's notes ("cut", "coin_counted") into them. install_game_sounds is called once by
// the executable after the engine is made; the mixer stays silent until an audio device starts.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/sound.h"

namespace tr {

class Engine;
class Mixer;
struct Time;

// snip, buzz, whoosh, pop, thud, coin, launch, fanfare, sad_fall and the looping "music".
SoundBank game_sound_bank();

// Hears the engine's notes and plays their sounds. A sound asked for twice in one step sounds
// once; coins counted in quick succession climb in pitch; a trimmer buzzes while shaves keep
// coming.
class SoundCues {
 public:
  SoundCues(Mixer& mixer, const Time& time) : mixer_(&mixer), time_(&time) {}
  void hear(const std::string& note);

  // Semitones above the first coin of a quick run, at most an octave.
  int coin_run() const { return coin_run_; }

 private:
  bool first_this_step(const char* sound);

  Mixer* mixer_;
  const Time* time_;
  long long step_ = -1;
  std::vector<const char*> played_this_step_;
  double last_coin_ = -1e9;
  int coin_run_ = 0;
};

// Loads the bank into the engine's mixer, applies the saved sound settings and starts the cues.
// Returns the bank's problems (none for the shipped bank).
std::vector<std::string> install_game_sounds(Engine& engine);

}  // namespace tr
