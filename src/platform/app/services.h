// Application services that scenes' buttons and components call: frame rate, screen sleep,
// platform name, URLs, clipboard, orientation, quitting, the screen's size and safe area, and
// short vibrations. This base class is the headless implementation (it records values); the
// desktop and web back-ends override what they can do.
#pragma once

#include <string>

#include "platform/scene/scene_context.h"

namespace tr {

class AppServices {
 public:
  virtual ~AppServices() = default;

  virtual void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }
  int target_frame_rate() const { return target_frame_rate_; }

  // Seconds before the screen sleeps; -1 keeps it awake.
  virtual void set_sleep_timeout(int seconds) { sleep_timeout_ = seconds; }
  int sleep_timeout() const { return sleep_timeout_; }

  // The running platform's own name ("Linux", "Windows", "Mac OS X", "Android", "iOS", ...).
  virtual std::string platform_name() const;

  // Opens a link that link_refusal allows (web, mail and this platform's store links, well
  // formed); anything else is refused (false) with a log line saying why.
  bool open_url(const std::string& url);
  virtual bool set_clipboard(const std::string& text) {
    clipboard_ = text;
    return true;
  }
  const std::string& clipboard() const { return clipboard_; }
  const std::string& last_opened_url() const { return last_url_; }

  virtual void set_orientation(int orientation) { orientation_ = orientation; }
  int orientation() const { return orientation_; }

  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // The game view in view units (720 x 1280 unless a window of another shape says otherwise;
  // see platform/render/viewport.h).
  int screen_width() const { return screen_width_; }
  int screen_height() const { return screen_height_; }
  void set_screen_size(int w, int h) {
    screen_width_ = w;
    screen_height_ = h;
  }

  // The part of the game view clear of notches, rounded corners and system bars, as insets
  // from its edges in view units; none unless the screen says so.
  using Insets = ScreenInsets;
  const Insets& safe_area() const { return safe_area_; }
  void set_safe_area(const Insets& insets) { safe_area_ = insets; }

  // A short vibration, where the device has one and the player has not switched them off
  // (the game's own setting is applied by the caller). Counted here; the web overrides it.
  virtual void vibrate(int milliseconds) {
    ++vibrations_;
    last_vibration_ms_ = milliseconds;
  }
  int vibrations() const { return vibrations_; }
  int last_vibration_ms() const { return last_vibration_ms_; }

 protected:
  virtual bool launch_url(const std::string& url) { return true; }

 private:
  int target_frame_rate_ = 60;
  int sleep_timeout_ = 60;
  int orientation_ = 1;
  int screen_width_ = 720;
  int screen_height_ = 1280;
  Insets safe_area_;
  int vibrations_ = 0;
  int last_vibration_ms_ = 0;
  bool quit_requested_ = false;
  std::string clipboard_;
  std::string last_url_;
};

}  // namespace tr
