#include "crowd/sleeping_stickmen.h"

#include <algorithm>

#include "crowd/stickman.h"
#include "platform/scene/transform.h"

namespace tr {

void SleepingStickmen::add(stickman& s, const Transform& runner, float wake_distance) {
  runner_ = &runner;
  reach_ = wake_distance + kMargin;
  // Sleepers of a level that was replaced stay listed until the runner passes their place or a
  // pass over every sleeper, made whenever the list has doubled since the last one.
  if (sleepers_.size() >= 2 * std::max<size_t>(pruned_at_, 64)) prune();
  const float z = s.transform().position().z;
  if (!sleepers_.empty() && z < sleepers_.back().z) sorted_ = false;
  sleepers_.push_back({z, &s});
  s.set_enabled(false);
}

void SleepingStickmen::after_fixed_update() {
  const Transform* runner = runner_.get();
  if (sleepers_.empty() || !runner) return;
  if (!sorted_) {
    std::stable_sort(sleepers_.begin(), sleepers_.end(),
                     [](const Sleeper& a, const Sleeper& b) { return a.z < b.z; });
    sorted_ = true;
  }
  const Vec3 at = runner->position();
  const auto first = std::lower_bound(sleepers_.begin(), sleepers_.end(), at.z - reach_,
                                      [](const Sleeper& s, float z) { return s.z < z; });
  auto last = first;
  while (last != sleepers_.end() && last->z <= at.z + reach_)
    ++last;
  const auto kept = std::remove_if(first, last, [&](const Sleeper& s) {
    stickman* who = s.who.get();
    if (!who) return true;  // removed with its level
    if (!(distance(who->transform().position(), at) < reach_)) return false;
    who->set_enabled(true);
    return true;
  });
  sleepers_.erase(kept, last);
}

void SleepingStickmen::prune() {
  std::erase_if(sleepers_, [](const Sleeper& s) { return !s.who; });
  pruned_at_ = sleepers_.size();
}

}  // namespace tr
