#include "platform/backend/web/web_services.h"

#include <emscripten.h>

#include "platform/core/log.h"

namespace {

// The write itself finishes later; a refusal then is only logged by the page.
// clang-format off
EM_JS(int, tr_clipboard_write, (const char* text), {
  if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(text))
      .catch(function(e) { console.warn('tressrun: the clipboard refused the text: ' + e); });
  return 1;
});
// clang-format on

// clang-format off
EM_JS(int, tr_open_link, (const char* url), {
  const w = window.open(UTF8ToString(url), '_blank');
  if (!w) return 0;
  w.opener = null;
  return 1;
});
// clang-format on

// A browser without vibrations (or that refuses before a tap) ignores the call.
// clang-format off
EM_JS(void, tr_vibrate, (int milliseconds), {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});
// clang-format on

}  // namespace

namespace tr {

bool WebServices::set_clipboard(const std::string& text) {
  AppServices::set_clipboard(text);
  if (!tr_clipboard_write(text.c_str())) {
    log_warning("this page has no clipboard access (it needs https or localhost)");
    return false;
  }
  return true;
}

void WebServices::vibrate(int milliseconds) {
  AppServices::vibrate(milliseconds);
  tr_vibrate(milliseconds);
}

bool WebServices::launch_url(const std::string& url) {
  // Reached only through open_url, with a link its check allowed (web or mail: a browser has no
  // store scheme of its own).
  if (!tr_open_link(url.c_str())) {
    log_warning("the browser blocked opening a link");
    return false;
  }
  return true;
}

}  // namespace tr
