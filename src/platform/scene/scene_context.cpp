/*
 * Fallbacks for a context without materials or content, and checked engine access.
 */
#include "platform/scene/scene_context.h"

#include <cassert>

namespace tr {

std::shared_ptr<Material> SceneContext::find_material(std::string_view) const {
  return nullptr;
}

const std::filesystem::path& SceneContext::assets_dir() const {
  // Static, so the returned reference outlives the call.
  static const std::filesystem::path none;
  return none;
}

Engine& SceneContext::engine() const {
  assert(engine_ && "a plain scene context has no engine");
  return *engine_;
}

}  // namespace tr
