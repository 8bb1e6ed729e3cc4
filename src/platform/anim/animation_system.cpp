#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/scene/scene_context.h"

namespace tr {

void AnimationSystem::add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
  std::erase(animators_, &animator);
}

void AnimationSystem::after_update() {
  const float dt = scene_.context().time().frame_delta_time;
  // Clip events run game code, which may enable or disable animators or make new ones: walk
  // a copy and pose only those still live when their turn comes. None is destroyed meanwhile
  // (removal waits for the end of the frame).
  const std::vector<Animator*> walk = animators_;
  for (Animator* a : walk)
    if (a->is_active_and_enabled() && !a->game_object().marked_for_removal()) a->pose(dt);
}

void AnimationSystem::on_object_removed(GameObject& object) {
  std::erase_if(animators_, [&](Animator* a) { return &a->game_object() == &object; });
}

}  // namespace tr
