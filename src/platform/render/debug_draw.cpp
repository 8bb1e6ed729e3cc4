/*
 * Walks the scene's tree with an explicit stack, pushing siblings in reverse so that they pop in
 * their own order.
 */
#include "platform/render/debug_draw.h"

#include "platform/scene/scene.h"

namespace tr {

void collect_debug_draw(Scene& scene, DebugDraw& out) {
  std::vector<Transform*> stack(scene.roots().rbegin(), scene.roots().rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& g = t->game_object();
    // Skipping here drops the whole subtree, since children are pushed only further down.
    if (!g.active_in_hierarchy() || g.marked_for_removal()) continue;
    for (const auto& c : g.components())
      if (c->is_active_and_enabled()) c->on_debug_draw(out);
    stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
  }
}

}  // namespace tr
