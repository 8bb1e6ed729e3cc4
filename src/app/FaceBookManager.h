// FaceBookManager: starts the statistics service and the social SDK when it is created, reports
// the app's activation, pauses the game while the SDK (or the window) hides it, and logs the
// "Level passed" app event. Its object survives scene loads.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace tr {

class FaceBookManager : public Component {
 public:
  void awake() override;

  // The SDK has finished starting: report the activation, or log that it failed.
  void InitCallback();
  // The SDK hid the game (false) or showed it again (true): time stops while it is hidden.
  void VisibilityCallback(bool isGameShown);
  void Log(float lvl, std::uint64_t score);

  // A float as the platform formats it by default: the shortest text that reads back the
  // same value (3 -> "3", 2.5 -> "2.5").
  static std::string float_text(float value);
};

}  // namespace tr
