/*
 * Samples a clip's keys at a given time and lists the events passed between two times. Play time
 * grows without wrapping: clip_time() folds it into the clip for sampling, while crossed() takes
 * it unfolded so that it can count whole passes.
 */
#include "platform/anim/clip.h"

#include <algorithm>
#include <cmath>

namespace tr {

namespace {

// The pair of keys around t and how far t lies between them, 0..1.
template <class Key>
std::pair<const Key*, const Key*> around(const std::vector<Key>& keys, float t, float& u) {
  // `keys` must not be empty. Times outside the keys give the end key twice, so the search below
  // always has a key on both sides. With keys at 0.5 and 1.5, t = 0.75 gives u = 0.25.
  u = 0;
  if (t <= keys.front().time) return {&keys.front(), &keys.front()};
  if (t >= keys.back().time) return {&keys.back(), &keys.back()};
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float v, const Key& k) { return v < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  u = span > 0 ? (t - a.time) / span : 1;
  return {&a, &b};
}

}  // namespace

float AnimationClip::clip_time(double t) const {
  // Keeps fmod() from dividing by a length of 0.
  if (length <= 0) return 0;
  if (!loop) return static_cast<float>(std::min<double>(t, length));
  return static_cast<float>(std::fmod(t, static_cast<double>(length)));
}

Rotation AnimationClip::sample(const std::vector<RotationKey>& keys, float t) {
  float u;
  const auto [a, b] = around(keys, t, u);
  if (a == b) return a->value;
  return Rotation(glm::slerp(a->value.quat(), b->value.quat(), u));
}

Vec3 AnimationClip::sample(const std::vector<PositionKey>& keys, float t) {
  float u;
  const auto [a, b] = around(keys, t, u);
  return a == b ? a->value : glm::mix(a->value, b->value, u);
}

std::vector<const ClipEvent*> AnimationClip::crossed(double from, double to,
                                                     bool include_from) const {
  std::vector<const ClipEvent*> out;
  if (events.empty() || to < from) return out;
  // The start is left out and the end included, so steps laid end to end fire each event once.
  auto within = [&](double at) { return (at > from || (include_from && at == from)) && at <= to; };
  if (!loop || length <= 0) {
    for (const ClipEvent& e : events)
      if (within(e.time)) out.push_back(&e);
    return out;
  }
  // Every pass through the clip between the two times, in order.
  const double first = std::floor(from / length);
  // With length 2, going from 1.9 to 4.1 covers passes 0 to 2, and an event at 0 fires at 2 and at
  // 4.
  const double last = std::floor(to / length);
  for (double k = first; k <= last; ++k)
    for (const ClipEvent& e : events)
      if (within(k * length + e.time)) out.push_back(&e);
  return out;
}

}  // namespace tr
