/*
 * Plays a controller's states on the transforms below its object. resolve() fetches the controller
 * once, and enter() starts a state by binding its clip's tracks to transforms and noting their
 * present pose. Each frame pose() picks a transition, advances the time, has write_pose() set the
 * bones, and then sends the events crossed. `bones_` runs parallel to the tracks of the current
 * clip, so the state and the bones must change together, which enter() sees to.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/anim/animation_library.h"
#include "platform/anim/animation_system.h"
#include "platform/core/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_context.h"

namespace tr {

namespace {
// Absorbs rounding in the summed frame times, so a fade does not run one frame too long.
constexpr float kFadeSlack = 1e-4f;  // seconds
}  // namespace

void Animator::visit_fields(FieldVisitor& v) {
  v.field("speed", speed);
  v.field("controller", controller);
}

// Reports every fault it finds rather than stopping at the first, except when the controller
// itself cannot be loaded. An empty name is no fault, since code may hand over a controller later.
void Animator::validate(ContentErrors& errors) const {
  if (speed < 0) errors.add("speed", "expected 0 or more");
  if (controller.empty()) return;
  std::string why;
  const auto c = find_controller(controller, &why);
  if (!c) {
    errors.add("controller", why);
    return;
  }
  const ComponentRegistry& registry = context().registry();
  for (const AnimatorState& s : c->states) {
    for (const BoneTrack& t : s.clip->tracks)
      if (!transform().find(t.path))
        errors.add("controller", "state \"" + s.name + "\": clip \"" + s.clip->name +
                                     "\" moves \"" + t.path + "\", which is not below this object");
    for (const ClipEvent& e : s.clip->events) {
      const auto& comps = game_object().components();
      // One component offering the operation is enough.
      const bool answered = std::any_of(comps.begin(), comps.end(), [&](const auto& comp) {
        return registry.find_method(*comp, e.call) != nullptr;
      });
      if (!answered)
        errors.add("controller", "state \"" + s.name + "\": clip \"" + s.clip->name +
                                     "\" calls \"" + e.call +
                                     "\", which no component of this object offers");
    }
  }
}

// `why` must not be null here, unlike in the library, because the last branch writes through it.
std::shared_ptr<const AnimatorController> Animator::find_controller(const std::string& name,
                                                                    std::string* why) const {
  if (AnimationLibrary* library = context().service<AnimationLibrary>())
    return library->controller(name, why);
  *why = "no animations are loaded";
  return nullptr;
}

void Animator::awake() {
  resolve();
}

void Animator::on_enable() {
  scene().system<AnimationSystem>().add(*this);
}

void Animator::on_disable() {
  // Looks the system up without insisting on it: if the scene has none, there is nothing to leave.
  if (auto* system = scene().find_system<AnimationSystem>()) system->remove(*this);
}

// Walks up the parents, putting each name in front, so messages read like `Animator on
// "Level/Player"`.
std::string Animator::where() const {
  std::string path = game_object().name();
  for (Transform* t = transform().parent(); t; t = t->parent())
    path = t->game_object().name() + "/" + path;
  return "Animator on \"" + path + "\"";
}

// Called from awake(), play() and pose(), whichever comes first. The flag is set before loading,
// so a controller that fails is logged once and not tried again every frame. A controller already
// handed over is kept.
void Animator::resolve() {
  if (resolved_) return;
  resolved_ = true;
  if (!data_ && !controller.empty()) {
    std::string why;
    data_ = find_controller(controller, &why);
    if (!data_) log_error(where() + ": " + why);
  }
  if (data_ && state_ < 0) enter(data_->default_state, 0);
}

// Marking it resolved stops the named controller from being loaded over this one. With null the
// state stays at -1 and pose() does nothing. The boolean parameters are kept across the change.
void Animator::set_controller(std::shared_ptr<const AnimatorController> c) {
  data_ = std::move(c);
  resolved_ = true;
  state_ = -1;
  state_name_.clear();
  bones_.clear();
  if (data_) enter(data_->default_state, 0);
}

void Animator::set_bool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

// A parameter never set reads as false, so a transition waiting for false can be taken from the
// start.
bool Animator::get_bool(std::string_view name) const {
  const auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::play(std::string_view state) {
  // Needed in case play() comes before awake(); it enters the default state, which is then
  // replaced.
  resolve();
  const int index = data_ ? data_->find_state(state) : -1;
  if (index < 0) {
    log_error(where() + ": no state \"" + std::string(state) + "\"" +
              (data_ ? " in controller \"" + data_->name + "\"" : " (it has no controller)"));
    return;
  }
  enter(index, 0);
}

void Animator::enter(int state, float fade) {
  state_ = state;
  const AnimatorState& s = data_->states[state];
  state_name_ = s.name;
  // Counts even when the same state is entered again, which a comparison of `state_` would miss.
  ++entry_;
  time_ = 0;
  fresh_ = true;
  fade_ = fade;
  fade_elapsed_ = 0;
  // Binds each track to its transform and records the pose it has now. A fade that interrupts
  // another thus starts from the half-blended pose on screen, without a jump.
  bones_.clear();
  for (const BoneTrack& track : s.clip->tracks) {
    Transform* t = transform().find(track.path);
    // One warning per animator, however many bones are missing.
    if (!t && !warned_) {
      warned_ = true;
      log_warning(where() + ": clip \"" + s.clip->name + "\" moves \"" + track.path +
                  "\", which is not below it");
    }
    // A missing transform still takes a slot, because write_pose() pairs bones with tracks by
    // index.
    bones_.push_back({Ref<Transform>(t), t ? t->local_rotation() : Rotation(),
                      t ? t->local_position() : Vec3(0)});
  }
}

// At most one transition is taken per frame. The new state already advances in that same frame, by
// its own speed.
void Animator::pose(float frame_seconds) {
  resolve();
  if (!data_ || state_ < 0) return;
  for (const AnimatorTransition& t : data_->transitions) {
    // Without the first test, a transition from any state would restart its target each frame
    // while its conditions hold.
    if (t.to == state_ || (t.from >= 0 && t.from != state_)) continue;
    const bool met = std::all_of(t.when.begin(), t.when.end(),
                                 [&](const auto& c) { return get_bool(c.first) == c.second; });
    if (met) {
      enter(t.to, t.fade);
      break;
    }
  }
  const float rate = std::max(speed, 0.0f);
  const AnimationClip& clip = *data_->states[state_].clip;
  const double before = time_;
  time_ += static_cast<double>(frame_seconds) * rate * data_->states[state_].speed;
  // The fade follows the animator's speed but not the state's, so a fade into a state of speed 0
  // still finishes.
  if (fade_ > 0) fade_elapsed_ += frame_seconds * rate;
  // The bones are set before the events go out, so game code called by an event sees this frame's
  // pose.
  write_pose();
  const auto events = clip.crossed(before, time_, fresh_);
  // Events at time 0 are included only on the first step after entering; later steps leave out
  // their start, which the step before has covered.
  fresh_ = false;
  // An event may switch this animator off or change its state; the rest then no longer apply.
  const unsigned entry = entry_;
  for (const ClipEvent* e : events) {
    if (!is_active_and_enabled() || entry_ != entry) break;
    game_object().send_message(e->call);
  }
}

void Animator::write_pose() {
  const AnimationClip& clip = *data_->states[state_].clip;
  const float t = clip.clip_time(time_);
  float w = 1;
  if (fade_ > 0) {
    // A fade of whole frames ends on its last frame, whatever the rounding of their sum.
    w = fade_elapsed_ >= fade_ - kFadeSlack ? 1.0f : fade_elapsed_ / fade_;
    if (w >= 1) fade_ = 0;
  }
  for (size_t i = 0; i < bones_.size(); ++i) {
    Transform* bone = bones_[i].transform.get();
    // Covers tracks whose transform was not found on entry.
    if (!bone) continue;
    const BoneTrack& track = clip.tracks[i];
    if (!track.rotation.empty()) {
      Rotation r = AnimationClip::sample(track.rotation, t);
      // Blends from the pose recorded on entry, not from the last frame's result, which would make
      // the weight build up on itself.
      if (w < 1) r = Rotation(glm::slerp(bones_[i].from_rotation.quat(), r.quat(), w));
      bone->set_local_rotation(r);
    }
    if (!track.position.empty()) {
      Vec3 p = AnimationClip::sample(track.position, t);
      if (w < 1) p = glm::mix(bones_[i].from_position, p, w);
      bone->set_local_position(p);
    }
  }
}

}  // namespace tr
