// The application services in a browser tab: the clipboard, links and vibrations through the
// page's own APIs, where the browser allows them (the clipboard needs a secure page, such as
// localhost or https, and a recent tap; a link opens in a new tab unless pop-ups are blocked;
// vibrations need a phone whose browser offers them, after the player's first tap).
#pragma once

#include "platform/app/services.h"

namespace tr {

class WebServices final : public AppServices {
 public:
  bool set_clipboard(const std::string& text) override;
  void vibrate(int milliseconds) override;

 protected:
  bool launch_url(const std::string& url) override;
};

}  // namespace tr
