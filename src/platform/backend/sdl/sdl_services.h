// The application services of the desktop window: the clipboard, links, the screen saver and
// the platform's name through SDL. The game-view size is kept up to date by SdlBackend.
#pragma once

#include "platform/app/services.h"

namespace tr {

class SdlServices final : public AppServices {
 public:
  void set_sleep_timeout(int seconds) override;
  std::string platform_name() const override;
  bool set_clipboard(const std::string& text) override;

 protected:
  bool launch_url(const std::string& url) override;
};

}  // namespace tr
