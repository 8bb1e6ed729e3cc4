#include "platform/app/services.h"

#include <algorithm>
#include <cctype>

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

bool AppServices::is_web_url(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  // Control characters never belong in a link handed to the system.
  const bool clean =
      std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  return scheme && clean && url.size() <= 2048;
}

bool AppServices::open_url(const std::string& url) {
  if (!is_web_url(url)) {
    log_warning("refused to open a link that is not http or https: " + url.substr(0, 80));
    return false;
  }
  last_url_ = url;
  return launch_url(url);
}

}  // namespace tr
