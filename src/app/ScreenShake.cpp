/*
 * Turns the boss's launch and landing notes into a fading offset of the camera's view. awake
 * subscribes the inbox; each late_update drains it, restarts the single shake on a matching note,
 * then ages the shake and writes the offset.
 */
#include "app/ScreenShake.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/fields.h"
#include "platform/scene/game_object.h"

namespace tr {

void ScreenShake::visit_fields(FieldVisitor& v) {
  v.field("launch_amplitude", launch_amplitude);
  v.field("launch_seconds", launch_seconds);
  v.field("land_amplitude", land_amplitude);
  v.field("land_seconds", land_seconds);
}

void ScreenShake::validate(ContentErrors& errors) const {
  if (!(launch_seconds > 0)) errors.add("launch_seconds", "must be above 0");
  if (!(land_seconds > 0)) errors.add("land_seconds", "must be above 0");
  if (!(launch_amplitude >= 0)) errors.add("launch_amplitude", "must not be below 0");
  if (!(land_amplitude >= 0)) errors.add("land_amplitude", "must not be below 0");
}

void ScreenShake::awake() {
  inbox_.listen(engine());
}

Vec3 ScreenShake::jolt(float age, float seconds, float amplitude) {
  // Also covers the state before the first shake: seconds is 0, so no age passes and the division
  // below is not reached.
  if (!(age >= 0 && age < seconds)) return Vec3(0);
  const float fade = 1 - age / seconds;
  // Squared, the fade drops fast: halfway through a launch shake, 0.18 is down to 0.18 * 0.25 =
  // 0.045.
  const float a = amplitude * fade * fade;
  // Two unrelated frequencies, so the view shakes rather than swings along one line.
  return Vec3(a * std::sin(age * 71.0f), a * std::sin(age * 53.0f + 1.3f), 0);
}

void ScreenShake::begin_shake(float amplitude, float seconds) {
  // A new shake replaces one still going; the two do not add up.
  age_ = 0;
  seconds_ = seconds;
  amplitude_ = amplitude;
}

void ScreenShake::late_update() {
  for (const std::string& note : inbox_.take()) {
    if (note == "boss_launch") {
      begin_shake(launch_amplitude, launch_seconds);
    } else if (note.rfind("boss_land:", 0) == 0) {
      begin_shake(land_amplitude, land_seconds);
    }
  }
  Camera* camera = game_object().get_component<Camera>();
  if (!camera) return;
  age_ += engine().time().delta_time;
  camera->view_jolt = jolt(age_, seconds_, amplitude_);
}

}  // namespace tr
