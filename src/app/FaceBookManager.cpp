/*
 * Starts statistics, then the social SDK, and passes the SDK's callbacks on to the engine.
 * Activation is reported by one of two routes: at once when the SDK is already running, or from
 * InitCallback when its start has succeeded.
 */
#include "app/FaceBookManager.h"

#include <map>

#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/scene/ref.h"

namespace tr {

void FaceBookManager::awake() {
  engine().statistics().initialize();
  engine().scenes().keep_on_load(game_object());
  SocialService& social = engine().social();
  // A running SDK is not initialised again, so on this route the manager hands it no callbacks.
  if (social.is_initialized()) {
    social.activate_app();
    return;
  }
  // The SDK keeps the callbacks; a removed manager must not be reached through them.
  Ref<FaceBookManager> self(this);
  social.init(
      [self] {
        if (self) self->InitCallback();
      },
      [self](bool shown) {
        if (self) self->VisibilityCallback(shown);
      });
}

void FaceBookManager::InitCallback() {
  SocialService& social = engine().social();
  if (social.is_initialized())
    social.activate_app();
  else
    log_warning("Failed to Initialize the Facebook SDK");
}

void FaceBookManager::VisibilityCallback(bool isGameShown) {
  engine().time().time_scale = isGameShown ? 1.0f : 0.0f;
}

void FaceBookManager::Log(float lvl, std::uint64_t score) {
  // Both values are sent as text: a level of 3 and a score of 1200 become "3" and "1200".
  const std::map<std::string, std::string> params = {
      {"LVL Player", float_text(lvl)},
      {"LVL Score", std::to_string(score)},
  };
  engine().social().log_app_event("Level passed", params);
}

std::string FaceBookManager::float_text(float value) {
  return shortest_text(value);
}

}  // namespace tr
