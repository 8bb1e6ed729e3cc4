// Any text given as a touch script parses or is refused with a line number; never a crash.
#include <cstdint>
#include <string>

#include "play/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto r = tr::parse_script(std::string(reinterpret_cast<const char*>(data), size));
  if (!r.ok() && r.error.rfind("line ", 0) != 0) __builtin_trap();
  for (const auto& e : r.events) (void)tr::format_script_event(e);
  return 0;
}
