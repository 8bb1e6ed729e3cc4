// Animator: the animation controller of a character. Plays the states of its controller (each
// a clip at a speed), follows the transitions on its boolean parameters with a short
// cross-fade, and jumps to a state on play(). While enabled, the scene's AnimationSystem poses
// the bones below its object once per frame, after the frame updates and before the late
// updates; a disabled animator leaves the bones where they are (a ragdoll takes over).
//
// Content: {"type": "Animator", "controller": "stickman", "speed": 1}, the controller being
// assets/anim/stickman.json (see controller.h); code may hand it a controller instead.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/controller.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tr {

class Animator : public Component {
 public:
  float speed = 1;  // playback speed: 0 freezes the pose, 2 doubles its rate; below 0 counts as 0
  std::string controller;  // a controller in assets/anim, by name

  void visit_fields(FieldVisitor& v) override;
  // Checks that the controller loads, its bones lie below this object and its clips' events
  // name operations that a component of this object offers.
  void validate(ContentErrors& errors) const override;
  void awake() override;
  void on_enable() override;
  void on_disable() override;

  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  // Jumps to `state` at once, from its start, without a cross-fade. An unknown state is
  // logged and changes nothing.
  void play(std::string_view state);
  const std::string& current_state() const { return state_name_; }

  // Plays `c` in place of the named controller, from its default state.
  void set_controller(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* controller_data() const { return data_.get(); }
  // Seconds of clip time played in the current state (not wrapped).
  double state_time() const { return time_; }
  bool fading() const { return fade_ > 0; }

  // The pose step, run by the AnimationSystem: follows a transition if one applies, advances
  // by `frame_seconds` times the speeds, writes the bones and fires the clip events crossed.
  void pose(float frame_seconds);

 private:
  struct Bone {
    Ref<Transform> transform;
    Rotation from_rotation;  // where the cross-fade starts
    Vec3 from_position{0};
  };
  void resolve();
  // The named controller from the animations the engine provides (none without them).
  std::shared_ptr<const AnimatorController> find_controller(const std::string& name,
                                                            std::string* why) const;
  void enter(int state, float fade);
  void write_pose();
  std::string where() const;

  std::shared_ptr<const AnimatorController> data_;
  bool resolved_ = false;
  int state_ = -1;
  std::string state_name_;
  unsigned entry_ = 0;  // counts state entries, so an event that changes state stops the rest
  double time_ = 0;
  bool fresh_ = true;  // the state's first instant is still to be played (events at time 0)
  float fade_ = 0, fade_elapsed_ = 0;
  std::vector<Bone> bones_;  // one per track of the current state's clip
  bool warned_ = false;
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace tr
