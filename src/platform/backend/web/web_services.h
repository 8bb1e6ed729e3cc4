// The application services in a browser tab: the clipboard and links through the page's own
// APIs, where the browser allows them (the clipboard needs a secure page, such as localhost or
// https, and a recent tap; a link opens in a new tab unless pop-ups are blocked).
#pragma once

#include "platform/app/services.h"

namespace tr {

class WebServices final : public AppServices {
 public:
  bool set_clipboard(const std::string& text) override;

 protected:
  bool launch_url(const std::string& url) override;
};

}  // namespace tr
