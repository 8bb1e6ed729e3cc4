// Any text as an input-action declaration parses, or is refused with a message that starts with
// the declaration's label; a parsed set can be enabled, fed touches and looked up without a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/input/input_action.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static bool quiet = [] {
    tr::set_log_sink([](tr::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  tr::InputSystem system;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = tr::InputActionAsset::from_json(system, text, "fuzz.json");
  if (!parsed.asset) {
    if (parsed.error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    return 0;
  }
  tr::InputActionAsset& asset = *parsed.asset;
  float sum = 0;
  auto read = [&sum](const tr::CallbackContext& c) {
    sum += c.read_value<float>() + c.read_value<tr::Vec2>().x;
  };
  for (tr::InputAction* action : asset.actions()) {
    action->started.subscribe(read);
    action->performed.subscribe(read);
    action->canceled.subscribe(read);
  }
  asset.enable();
  system.touch_down(tr::Vec2(10, 20));
  system.touch_move(tr::Vec2(30, 40));
  system.dispatch();
  system.touch_up();
  system.dispatch();
  for (tr::InputAction* action : asset.actions()) {
    if (asset.find_action(action->name()) == nullptr) __builtin_trap();
  }
  (void)asset.find_action("Touch/Touchpress");
  asset.disable();
  if (!(sum == sum)) __builtin_trap();  // touch values are finite
  return 0;
}
