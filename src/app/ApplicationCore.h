// ApplicationCore: application services for the scenes' buttons and events: target frame rate,
// screen sleep timeout, scene switching, orientation, links, clipboard, quitting, a UI layout
// rebuild and the running platform's name. Sets the target frame rate when it is created.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace tr {

class AppServices;
class UIRect;

class ApplicationCore : public Component {
 public:
  enum class FrameRate : std::int32_t { FPSCustom = 0, FPS24, FPS30, FPS60, FPS90, FPS120 };
  enum class SleepTime : std::int32_t { CustomSec = 0, Never, Sec15, Sec30, Sec60, Sec90, Sec120 };

  // The platform's name as the scenes know it ("MacOS", "Windows", "iOS", "Android", "Linux"
  // or "Unknown"); asked of `services` once, then kept for the whole process.
  static const std::string& get_platform(const AppServices& services);
  // Maps a platform's own name to the names above.
  static std::string platform_label(const std::string& platform_name);

  void visit_fields(FieldVisitor& v) override;
  void awake() override;

  void SetFrameRate(FrameRate fRate, int _frameRate);
  void SetFrameRate(int _frameRate);
  void SetNeverSleep(SleepTime timeOut, int _sleepTime);
  // The parameter carries the sleep time in seconds (-1: never).
  void SetNeverSleep(int _frameRate);
  void OpenURL(const std::string& url);
  void CopyText(const std::string& str);
  void ChangeScene(const std::string& name);
  void Restart();
  void RestartCurrent();
  void SetOrientation(int orientation);
  void ApplicationQuit();
  static void ForceRebuildLayout(UIRect& rectTransform);

  int chosen_frame_rate() const { return fps; }
  int chosen_sleep_time() const { return sleepTime; }

 private:
  static std::string _platform;
  int fps = 60;
  int sleepTime = 60;
};

}  // namespace tr
