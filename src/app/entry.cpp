/*
 * Chooses the scene to open, and stores a requested level before the boot so that scenes can read
 * it as they load.
 */
#include "app/entry.h"

#include "app/command_line.h"
#include "platform/app/engine.h"
#include "platform/app/scene_manager.h"
#include "platform/core/kv_store.h"

namespace tr {

std::string entry_scene(const CommandLine& options, const std::vector<std::string>& build_list) {
  if (!options.scene.empty()) return options.scene;
  // Tests whether a level was given, not its value: --level 0 also picks index 1.
  const size_t index = options.level ? 1 : 0;
  return index < build_list.size() ? build_list[index] : std::string();
}

bool open_entry(Engine& engine, const CommandLine& options) {
  if (options.level) engine.store().set_int("IndLevel", *options.level);
  return engine.scenes().boot(entry_scene(options, engine.scenes().build_list()));
}

}  // namespace tr
