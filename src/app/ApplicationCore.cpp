/*
 * Forwards calls on the component to the engine's services and scene manager, and remembers the
 * last frame rate and sleep time asked for. The overloads that take an enum only choose a number;
 * the ones that take an int store it and pass it on, so both routes end in the same place. The
 * platform label is separate from this per-object state: it is static and shared by the whole
 * process.
 */
#include "app/ApplicationCore.h"

#include <algorithm>
#include <climits>

#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"
#include "platform/app/services.h"
#include "platform/scene/fields.h"
#include "platform/ui/ui_rect.h"

namespace tr {

std::string ApplicationCore::_platform;

// An empty string means not asked yet. platform_label never returns an empty one, so the first
// answer sticks and later calls ignore their `services`.
const std::string& ApplicationCore::get_platform(const AppServices& services) {
  if (_platform.empty()) _platform = platform_label(services.platform_name());
  return _platform;
}

// The match is exact, case included: "Mac OS X" becomes "MacOS", while "linux" gives "Unknown".
std::string ApplicationCore::platform_label(const std::string& platform_name) {
  if (platform_name == "Mac OS X") return "MacOS";
  for (const char* same : {"Windows", "iOS", "Android", "Linux"})
    if (platform_name == same) return same;
  return "Unknown";
}

void ApplicationCore::visit_fields(FieldVisitor& v) {
  v.field("fps", fps);
  v.field("sleepTime", sleepTime);
}

void ApplicationCore::awake() {
  // The sleep timeout is only stored here; a button or event applies it.
  engine().services().set_target_frame_rate(fps);
}

// _frameRate counts only with FPSCustom: (FPS30, 75) sets 30, (FPSCustom, 75) sets 75. A value
// outside the enum returns early and leaves the current rate as it was.
void ApplicationCore::SetFrameRate(FrameRate fRate, int _frameRate) {
  int rate = 0;
  switch (fRate) {
    case FrameRate::FPSCustom:
      rate = _frameRate;
      break;
    case FrameRate::FPS24:
      rate = 24;
      break;
    case FrameRate::FPS30:
      rate = 30;
      break;
    case FrameRate::FPS60:
      rate = 60;
      break;
    case FrameRate::FPS90:
      rate = 90;
      break;
    case FrameRate::FPS120:
      rate = 120;
      break;
    default:
      return;  // a number no FrameRate names
  }
  SetFrameRate(rate);
}

void ApplicationCore::SetFrameRate(int _frameRate) {
  fps = _frameRate;
  engine().services().set_target_frame_rate(fps);
}

void ApplicationCore::SetNeverSleep(SleepTime timeOut, int _sleepTime) {
  int seconds = 0;
  switch (timeOut) {
    case SleepTime::CustomSec:
      seconds = _sleepTime;
      break;
    case SleepTime::Never:
      // -1 stands for never, and is also the lowest value the int overload lets through.
      seconds = -1;
      break;
    case SleepTime::Sec15:
      seconds = 15;
      break;
    case SleepTime::Sec30:
      seconds = 30;
      break;
    case SleepTime::Sec60:
      seconds = 60;
      break;
    case SleepTime::Sec90:
      seconds = 90;
      break;
    case SleepTime::Sec120:
      seconds = 120;
      break;
    default:
      return;  // a number no SleepTime names
  }
  SetNeverSleep(seconds);
}

// Anything below -1 becomes -1, so -5 also means never; 0 and above pass unchanged.
void ApplicationCore::SetNeverSleep(int _frameRate) {
  sleepTime = std::clamp(_frameRate, -1, INT_MAX);
  engine().services().set_sleep_timeout(sleepTime);
}

void ApplicationCore::OpenURL(const std::string& url) {
  engine().services().open_url(url);
}

void ApplicationCore::CopyText(const std::string& str) {
  engine().services().set_clipboard(str);
}

void ApplicationCore::ChangeScene(const std::string& name) {
  engine().scenes().load(name);
}

// Loads scene 0 whichever scene is active; RestartCurrent reloads the active one by name.
void ApplicationCore::Restart() {
  engine().scenes().load(0);
}

void ApplicationCore::RestartCurrent() {
  engine().scenes().load(engine().scenes().active_name());
}

void ApplicationCore::SetOrientation(int orientation) {
  engine().services().set_orientation(orientation);
}

void ApplicationCore::ApplicationQuit() {
  engine().services().quit();
}

void ApplicationCore::ForceRebuildLayout(UIRect& rectTransform) {
  rebuild_layout(rectTransform);
}

}  // namespace tr
