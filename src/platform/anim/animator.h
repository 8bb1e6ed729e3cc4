// Animator: the animation controller of a character. Holds states (each playing a clip),
// boolean parameters, transitions between states on them, and a playback speed; while enabled
// it poses the skeleton below its object once per frame, after the frame updates and before
// the late updates. A disabled animator leaves the bones where they are (a ragdoll takes over).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/component.h"

namespace tr {

class Animator : public Component {
 public:
  float speed = 1;  // playback speed: 0 freezes the pose, 2 doubles its rate

  void visit_fields(FieldVisitor& v) override;

  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  // Jumps to `state` at once, from its start.
  void play(std::string_view state);
  const std::string& current_state() const { return state_; }

 protected:
  std::string state_;
  std::string requested_;  // set by play(), taken by the pose step
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace tr
