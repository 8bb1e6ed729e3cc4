// AnimatorController: the states, transitions and default state an Animator plays, shared by
// every animator that names it. A controller file, assets/anim/NAME.json:
//   {"default": "stand", "fade": 0.1,
//    "states": {"stand": "stickman_stand", "walk": {"clip": "stickman_walk", "speed": 1.5}},
//    "transitions": [{"from": "stand", "to": "walk", "when": {"stand": false}},
//                    {"from": "any", "to": "dance", "when": {"dance": true}, "fade": 0.25}]}
// A state names its clip, or gives the clip and a speed. Each frame the transitions are tried
// in order; the first whose boolean parameters all have the given values, from the current
// state ("any": from every state but its target), cross-fades to its target over "fade"
// seconds (the controller's "fade" by default, 0.1 if that is absent too).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/clip.h"

namespace tr {

class AnimationLibrary;

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
};

struct AnimatorTransition {
  int from = -1;  // a state index, or -1 for any state
  int to = 0;
  std::vector<std::pair<std::string, bool>> when;
  float fade = 0.1f;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int default_state = 0;

  // The index of the state named `name`, or -1.
  int find_state(std::string_view name) const;
};

// Parses a controller file's text, loading the clips it names from `library`; on failure
// returns null and sets `error`.
std::shared_ptr<AnimatorController> parse_controller(std::string_view text, std::string name,
                                                     AnimationLibrary& library, std::string& error);

}  // namespace tr
