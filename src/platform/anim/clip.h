// AnimationClip: keyframed local rotations (Euler degrees, slerped between keys) and optional
// local positions (interpolated linearly) per bone path below the animator's object, looping
// or not, with events that call a named operation on the animator object's components when
// playback crosses their time. Loaded once by the AnimationLibrary, shared by every animator.
//
// A clip file, assets/anim/NAME.json:
//   {"loop": true, "length": 0.8,
//    "bones": {"hips/spine": {"rotation": [[0, 0, 0, 0], [0.4, 10, 0, 0], [0.8, 0, 0, 0]],
//                             "position": [[0, 0, 1, 0]]}},
//    "events": [{"time": 0.2, "call": "oncollider"}, {"time": 0.6, "call": "offcollider"}]}
// Keys are [time, x, y, z] with rising times; "length" defaults to the last key or event time;
// the bone "." is the animator's own object. Neighbouring rotation keys turn the short way, so
// a full turn needs keys less than 180 degrees apart.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace tr {

struct RotationKey {
  float time;
  Rotation value;
};
struct PositionKey {
  float time;
  Vec3 value;
};

struct BoneTrack {
  std::string path;
  std::vector<RotationKey> rotation;  // empty: the clip leaves the bone's rotation alone
  std::vector<PositionKey> position;  // empty: the clip leaves the bone's position alone
};

struct ClipEvent {
  float time;
  std::string call;
};

struct AnimationClip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<BoneTrack> tracks;
  std::vector<ClipEvent> events;  // by time

  // The clip time shown at playback time t >= 0: wrapped for a loop, held at the end otherwise.
  float clip_time(double t) const;
  static Rotation sample(const std::vector<RotationKey>& keys, float t);
  static Vec3 sample(const std::vector<PositionKey>& keys, float t);
  // The events crossed when playback goes from `from` to `to` (from itself only with
  // include_from), in playback order, once per crossing: a loop crossed twice gives them twice.
  std::vector<const ClipEvent*> crossed(double from, double to, bool include_from) const;
};

// Parses a clip file's text; on failure returns null and sets `error` (the field and the fault;
// the caller adds the file).
std::shared_ptr<AnimationClip> parse_clip(std::string_view text, std::string name,
                                          std::string& error);

}  // namespace tr
