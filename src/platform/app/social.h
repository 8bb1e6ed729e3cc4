// Local stand-ins for the social-network SDK and the game-statistics service: they keep the
// operations the game calls and record each event in the engine's EventLog instead of sending
// it anywhere. The engine owns both. The window calls SocialService::notify_visibility when it
// is minimised or loses focus and when it is shown again.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace tr {

class EventLog;

class SocialService {
 public:
  using InitCallback = std::function<void()>;
  using VisibilityCallback = std::function<void(bool shown)>;

  explicit SocialService(EventLog& log) : log_(log) {}

  bool is_initialized() const { return initialized_; }
  // Starts the SDK and then calls `on_init`. Locally this finishes at once, and succeeds when
  // the event log can be written. `on_visibility` hears every later hide and show.
  void init(InitCallback on_init, VisibilityCallback on_visibility);
  // Reports that the app was activated. Ignored before a successful init.
  void activate_app();
  // Reports a named app event with text parameters. Ignored before a successful init.
  void log_app_event(const std::string& name, const std::map<std::string, std::string>& params);
  // The game was hidden (false: minimised, focus lost) or shown again (true).
  void notify_visibility(bool shown);

 private:
  EventLog& log_;
  bool initialized_ = false;
  VisibilityCallback on_visibility_;
};

class StatisticsService {
 public:
  explicit StatisticsService(EventLog& log) : log_(log) {}

  // Starts the service with its own settings; later calls do nothing.
  void initialize();
  bool initialized() const { return initialized_; }

 private:
  EventLog& log_;
  bool initialized_ = false;
};

}  // namespace tr
