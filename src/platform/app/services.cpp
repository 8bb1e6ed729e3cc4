#include "platform/app/services.h"

#include "platform/app/link_check.h"
#include "platform/core/log.h"

namespace tr {

std::string AppServices::platform_name() const {
#if defined(__EMSCRIPTEN__)
  return "Emscripten";
#elif defined(__ANDROID__)
  return "Android";
#elif defined(__APPLE__)
  return "Mac OS X";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__linux__)
  return "Linux";
#else
  return "Unknown";
#endif
}

bool AppServices::open_url(const std::string& url) {
  const std::string why = link_refusal(url, store_link_schemes(platform_name()));
  if (!why.empty()) {
    // Only a short, printable start of it: the link may be long or hold anything.
    std::string start;
    for (const char c : url.substr(0, 80))
      start += (c >= 0x20 && c < 0x7f) ? c : '?';
    log_warning("refused to open the link \"" + start + "\": " + why);
    return false;
  }
  last_url_ = url;
  return launch_url(url);
}

}  // namespace tr
