// AnimationSystem: the scene's list of live animators and their pose step, run after the
// frame updates and before the late updates with the frame's (scaled) time step. Animators
// join it when enabled and leave when disabled. Reached as scene.system<AnimationSystem>().
#pragma once

#include <vector>

#include "platform/scene/scene.h"

namespace tr {

class Animator;

class AnimationSystem final : public SceneSystem {
 public:
  explicit AnimationSystem(Scene& scene) : scene_(scene) {}

  void add(Animator& animator);
  void remove(Animator& animator);
  size_t size() const { return animators_.size(); }

  void after_update() override;
  void on_object_removed(GameObject& object) override;

 private:
  Scene& scene_;
  std::vector<Animator*> animators_;
};

}  // namespace tr
