#include "platform/backend/web/web_store.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// Local storage can be missing or refuse (a private window, storage switched off, the quota
// used up): reads then find nothing and writes say so.
// clang-format off
EM_JS(char*, tr_storage_get, (const char* key), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(key));
    if (text == null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(int, tr_storage_set, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

namespace tr {

StoreMedium local_storage_medium(const std::string& key) {
  StoreMedium m;
  m.name = "local storage '" + key + "'";
  m.read = [key]() -> std::optional<std::string> {
    char* text = tr_storage_get(key.c_str());
    if (!text) return std::nullopt;
    std::string result(text);
    std::free(text);
    return result;
  };
  m.write = [key](const std::string& text) {
    return tr_storage_set(key.c_str(), text.c_str()) != 0;
  };
  m.set_aside = [key](const std::string& text) {
    tr_storage_set((key + ".damaged").c_str(), text.c_str());
  };
  return m;
}

}  // namespace tr
