// The game's music, made in code like its effects: a loop for the title, one for the run and
// one for the finale (the boss's flight to the steps), and the win and lose stings. Each is a
// piece of music for the mixer: playing one crossfades the music channel to it.
// game_sound_bank adds them to the bank; the cues and the win and lose panels play them.
#pragma once

#include <vector>

#include "platform/audio/sound.h"

namespace tr {

// "title", "run", "finale", "fanfare" (win) and "sad_fall" (lose).
std::vector<Sound> game_music();

}  // namespace tr
