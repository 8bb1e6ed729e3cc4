// The save-file reader accepts a well-formed file or refuses it; a refused text never yields
// values, and an accepted one survives a write-read round trip unchanged.
#include <cstdint>
#include <string>

#include "platform/core/kv_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto parsed = tr::KeyValueStore::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (parsed) {
    const auto again = tr::KeyValueStore::parse(tr::KeyValueStore::format(*parsed));
    if (!again || *again != *parsed) __builtin_trap();
  }
  return 0;
}
