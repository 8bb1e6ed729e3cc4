// SleepingStickmen: the stickmen asleep beyond the runner's reach, by their place along the
// road. A sleeper is switched off, so the step's walk never reaches it; after each step the
// few whose place along the road is near the runner's are looked at, and those within the wake
// distance and a margin are switched on again. Switched on, a stickman makes its own exact wake
// test each step, as before, so it wakes on the same test; the margin (far more than the runner
// moves in a step) makes sure it is switched on before that test can pass.
// A sleeping stickman is not moved: its place is taken once, when it goes to sleep.
#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

namespace tr {

class stickman;
class Transform;

class SleepingStickmen final : public SceneSystem {
 public:
  // The margin beyond the wake distance at which a sleeper is switched on again.
  static constexpr float kMargin = 10;

  explicit SleepingStickmen(Scene&) {}
  // Switches `s` off until `runner` comes within `wake_distance` and the margin.
  void add(stickman& s, const Transform& runner, float wake_distance);
  void after_fixed_update() override;
  size_t size() const { return sleepers_.size(); }

 private:
  struct Sleeper {
    float z;  // the place along the road when it went to sleep
    Ref<stickman> who;
  };
  void prune();

  std::vector<Sleeper> sleepers_;  // by z once sorted
  bool sorted_ = true;
  size_t pruned_at_ = 0;  // the size after the last pass over every sleeper
  Ref<const Transform> runner_;
  float reach_ = 0;
};

}  // namespace tr
