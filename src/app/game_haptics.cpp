/*
 * Maps notes to buzz lengths and drops a buzz that is switched off or falls inside one at least as
 * long.
 */
#include "app/game_haptics.h"

#include <memory>

#include "app/sound_settings.h"
#include "platform/app/engine.h"

namespace tr {

int haptic_buzz_ms(const std::string& note) {
  if (note == "cut") return 40;
  if (note == "stickman_down" || note == "afroman_down") return 20;
  if (note.rfind("boss_land:", 0) == 0) return 90;
  return 0;
}

void HapticCues::hear(const std::string& note) {
  const int ms = haptic_buzz_ms(note);
  if (ms == 0 || !read_sound_settings(engine_->store()).haptics) return;
  const double now = engine_->time().time;
  // During a 20 ms buzz a cut's 40 ms breaks in; during a landing's 90 ms it is dropped.
  if (now < buzz_ends_ && ms <= buzz_ms_) return;
  buzz_ends_ = now + ms / 1000.0;
  buzz_ms_ = ms;
  engine_->services().vibrate(ms);
}

void install_game_haptics(Engine& engine) {
  auto cues = std::make_shared<HapticCues>(engine);
  engine.listen_to_notes([cues](const std::string& note) { cues->hear(note); });
}

}  // namespace tr
