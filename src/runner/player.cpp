#include "runner/player.h"

#include <cmath>

#include "common/game_flow.h"
#include "common/tags.h"
#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "runner/campos.h"
#include "runner/hair.h"

namespace tr {

namespace {

// The hips' local position in the running pose, as the model was authored.
const Vec3 kHipsRunPosition(1.443849e-06f, 0.7999952f, 0.006641755f);
// The model faces along the road at root yaw 180; the intro spin starts from that angle and ends
// after one and a half turns.
constexpr float kFacingTheRoad = 180;
constexpr float kIntroSpinEnd = 720;
// The spin angle's growth per unit of speedangle and second.
constexpr float kSpinRate = 100;
// The model's own turn in the running pose, and the body's and neck's yaw in the strike pose.
constexpr float kRunningModelYaw = 12;
constexpr float kStrikeBodyYaw = -13;
constexpr float kStrikeNeckYaw = 167;
// The hair is laid out short to wait and to run; a little longer while the intro spin begins.
constexpr float kShortHair = 0.1f;
constexpr float kIntroHair = 0.25f;

}  // namespace

void player::visit_fields(FieldVisitor& v) {
  v.field("anim", anim);
  v.field("speed", speed);
  v.field("roothair", roothair);
  v.field("aspeed", aspeed);
  v.field("maxspeed", maxspeed);
  v.field("neck", neck);
  v.field("spinangle", spinangle);
  v.field("speedangle", speedangle);
  v.field("GM", GM);
  v.field("spinmode", spinmode);
  v.field("Cam", Cam);
  v.field("hips", hips);
  v.field("bonk", bonk);
  v.field("dead", dead);
  v.field("hair", hair);
  v.field("rbs", rbs);
  v.field("colls", colls);
  v.field("triggerpos", triggerpos);
  v.field("stickman", stickman);
  v.field("timer", timer);
  v.field("timetostart", timetostart);
  v.field("particle", particle);
}

void player::validate(ContentErrors& errors) const {
  if (!anim) errors.add("anim", "needs the runner's Animator: its speed says whether it plays");
  if (!roothair) errors.add("roothair", "needs the root of the hair chain");
  // A runner that stands still or runs backwards never reaches the finish; one faster than a
  // unit per step could pass a trigger between two steps.
  for (const auto& [name, value] : {std::pair{"speed", speed}, std::pair{"maxspeed", maxspeed}})
    if (!(value > 0 && value <= 1))
      errors.add(name, "must be above 0 and at most 1 (units per step)");
  if (timetostart < 0 || timetostart > 3000)
    errors.add("timetostart", "must be 0 to 3000 steps (a minute)");
}

bool player::playing() const {
  return anim && anim->speed > 0;
}

void player::start_intro() {
  set_enabled(true);
  if (anim) {
    anim->speed = 1;
    anim->set_bool("start", true);
  }
  spinmode = IntroSpin;
}

void player::die() {
  spinmode = Dead;
}

void player::reset_to_start(const Vec3& start) {
  spinmode = Ready;
  if (hair) hair->set_active(true);
  regdollOff();
  dead = false;
  bonk = false;
  set_enabled(true);
  spinangle = kFacingTheRoad;
  if (anim) {
    anim->set_enabled(true);
    anim->set_bool("dead", false);
    anim->set_bool("start", false);
    anim->play("start");
  }
  transform().set_rotation(Rotation::euler(0, kFacingTheRoad, 0));
  if (stickman) {
    stickman->set_local_rotation(Rotation::euler(0, 0, 0));
    stickman->set_local_position(Vec3(0));
  }
  if (hips) {
    hips->transform().set_local_rotation(Rotation::euler(0, 0, 0));
    hips->transform().set_local_position(kHipsRunPosition);
  }
  speedangle = 0;
  aspeed = 1;
  transform().set_position(start);
  if (roothair) roothair->FixHair(kShortHair);
}

void player::enter_from_trigger(int mode, const Vec3& trigger, float angle) {
  spinmode = mode;
  triggerpos = trigger;
  spinangle = angle;
}

void player::fixed_update() {
  switch (spinmode) {
    case Run:
      if (playing()) run_step();
      break;
    case Whirl:
      whirl_step();
      break;
    case BossStrike:
      strike_step();
      break;
    case Dead:
      if (!dead) {
        dead = true;
        if (hair) hair->set_active(false);
        regdollOn();
      }
      break;
    case IntroSpin:
      intro_step();
      break;
    default:  // Ready, or a value outside the modes: nothing
      break;
  }
}

void player::run_step() {
  transform().set_position(transform().position() + Vec3(0, 0, speed));
  if (!roothair) return;
  const float t = static_cast<float>(engine().time().time);
  const float L = roothair->target_length();
  spinangle = -180.0f + std::sin(4.0f * t) * clamp(3.2f - 3.0f * L, 0.0f, 3.2f) * 7.0f;
}

void player::whirl_step() {
  aspeed = approach(aspeed, maxspeed, 0.05f);
  speedangle = approach(speedangle, 2.0f, 0.5f);
  Vec3 p = transform().position();
  p.x = approach(p.x, triggerpos.x, 0.1f);
  transform().set_position(p);
  transform().set_position(transform().position() + Vec3(0, 0, aspeed));
}

void player::strike_step() {
  campos* rig = Cam ? Cam->get_component<campos>() : nullptr;
  if (!bonk) {
    bonk = true;
    GameFlow* flow = GM ? GM->get_component<GameFlow>() : nullptr;
    GameObject* boss = flow ? flow->boss() : nullptr;
    if (rig && boss) rig->target = &boss->transform();
    if (boss && particle) {
      if (GameObject* fx = scene().instantiate(particle)) {
        if (GameObject* cam = scene().find_with_tag(tags::MainCamera))
          fx->transform().set_parent(&cam->transform(), true);
        fx->transform().set_position(boss->transform().position() + Vec3(0, 3, -2));
        fx->transform().set_local_scale(Vec3(2, 2, 2));
      }
    }
    if (flow) flow->boss_struck();
  }
  if (rig) rig->lenget();
}

void player::intro_step() {
  timer += 1;
  if (timer <= timetostart || !playing()) return;
  aspeed = approach(aspeed, maxspeed, 0.05f);
  speedangle = approach(speedangle, 5.0f, 0.5f);
  if (spinangle > kIntroSpinEnd) {
    spinmode = Run;
    timer = 0;
    if (roothair) roothair->FixHair(kShortHair);
    transform().set_rotation(Rotation::Yaw(kFacingTheRoad));
    if (stickman) {
      stickman->set_local_rotation(Rotation::Yaw(kRunningModelYaw));
      stickman->set_local_position(Vec3(0, 0, 0));
    }
    if (hips) {
      hips->transform().set_local_rotation(Rotation::identity());
      hips->transform().set_local_position(kHipsRunPosition);
    }
  }
}

void player::late_update() {
  switch (spinmode) {
    case Run:
      if (neck) neck->set_rotation(Rotation::Yaw(spinangle));
      break;
    case Whirl:
      spin_step();
      break;
    case BossStrike:
      transform().set_rotation(Rotation::Yaw(kStrikeBodyYaw));
      if (neck) neck->set_rotation(Rotation::Yaw(kStrikeNeckYaw));
      break;
    case IntroSpin:
      if (timer > timetostart && playing()) {
        // While the first 5 degrees of the turn are drawn.
        if (spinangle < kFacingTheRoad + 5 && roothair) roothair->FixHair(kIntroHair);
        spin_step();
      }
      break;
    default:  // Dead, Ready, or a value outside the modes: nothing
      break;
  }
}

void player::spin_step() {
  transform().set_rotation(Rotation::Yaw(spinangle));
  if (neck) neck->set_rotation(Rotation::Yaw(spinangle - 180.0f));
  spinangle = spinangle + speedangle * engine().time().frame_delta_time * kSpinRate;
}

void player::regdollOn() {
  if (anim) anim->set_enabled(false);
  for (const auto& rb : rbs)
    if (rb) rb->set_kinematic(false);
  for (const auto& c : colls)
    if (c) c->set_enabled(true);
}

void player::regdollOff() {
  if (anim) anim->set_enabled(true);
  for (const auto& rb : rbs)
    if (rb) rb->set_kinematic(true);
  for (const auto& c : colls)
    if (c) c->set_enabled(false);
}

}  // namespace tr
