#include "platform/backend/sdl/sdl_services.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace tr {

void SdlServices::set_sleep_timeout(int seconds) {
  AppServices::set_sleep_timeout(seconds);
  // -1 keeps the screen awake; any other value leaves it to the system's own timeout.
  if (seconds == -1)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

std::string SdlServices::platform_name() const {
  return SDL_GetPlatform();
}

bool SdlServices::set_clipboard(const std::string& text) {
  AppServices::set_clipboard(text);
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    log_warning(std::string("cannot set the clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlServices::launch_url(const std::string& url) {
  // Reached only through open_url, with a link its check allowed; xdg-open (or the system's
  // own opener) gets it as one argument, never through a shell.
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_warning(std::string("cannot open a link: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace tr
