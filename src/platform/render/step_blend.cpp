#include "platform/render/step_blend.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/scene.h"
#include "platform/scene/scene_context.h"

namespace tr {

namespace {

using StepPose = Transform::StepPose;

// Nothing drawn in play moves this far in one step (the runner runs 0.3 a step and is thrown at
// the boss at 1.5 at most): a step that does has put the thing somewhere new (the camera back at
// the start of a new level), and it is drawn there, not swept across the screen.
constexpr float kJump = 5;

// Whether the last step moved `t` itself, by less than a jump.
bool blended(const Transform& t, const StepBlend& blend) {
  const StepPose& p = t.step_pose();
  if (p.step != blend.step || !(p.parts & (StepPose::moved | StepPose::turned | StepPose::scaled)))
    return false;
  return !(p.parts & StepPose::moved) || glm::distance(p.position, t.local_position()) <= kJump;
}

// Where and how `t` is drawn in the world.
struct Drawn {
  Mat4 world;
  glm::quat rotation;
};

// `t` drawn under its parent drawn as `parent`: the parts the last step changed blended, a
// world position or rotation put since then where it was put.
Drawn drawn_under(const Drawn& parent, const Transform& t, const StepBlend& blend) {
  Vec3 position = t.local_position();
  glm::quat rotation = t.local_rotation().quat();
  Vec3 scale = t.local_scale();
  const StepPose& p = t.step_pose();
  if (blended(t, blend)) {
    const float f = blend.fraction;
    if (p.parts & StepPose::moved) position = glm::mix(p.position, position, f);
    if (p.parts & StepPose::turned) rotation = glm::slerp(p.rotation.quat(), rotation, f);
    if (p.parts & StepPose::scaled) scale = glm::mix(p.scale, scale, f);
  }
  if (p.step == blend.step) {
    if (p.parts & StepPose::put_at)
      position = Vec3(glm::inverse(parent.world) * Vec4(t.position(), 1));
    if (p.parts & StepPose::put_turned)
      rotation = glm::inverse(parent.rotation) * t.rotation().quat();
  }
  const Mat4 local =
      glm::translate(Mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), scale);
  return {parent.world * local, parent.rotation * rotation};
}

// `t` drawn, where `top` (t or an ancestor) is the highest transform the last step moved.
Drawn drawn_from(const Transform& t, const Transform& top, const StepBlend& blend) {
  const Transform* parent = t.parent();
  Drawn above{Mat4(1), glm::quat(1, 0, 0, 0)};
  if (&t != &top)
    above = drawn_from(*parent, top, blend);
  else if (parent)
    above = {parent->local_to_world(), parent->rotation().quat()};
  return drawn_under(above, t, blend);
}

// The highest of `t` and its ancestors that the last step moved; above it everything is drawn
// where it is, and with none `t` is too. nullptr when nothing on the way up is blended.
const Transform* highest_blended(const Transform& t, const StepBlend& blend) {
  if (!(blend.fraction < 1)) return nullptr;
  const Transform* top = nullptr;
  for (const Transform* q = &t; q; q = q->parent())
    if (blended(*q, blend)) top = q;
  return top;
}

}  // namespace

StepBlend StepBlend::of(Scene& scene) {
  return {scene.fixed_steps(), clamp01(scene.context().time().step_fraction)};
}

Mat4 drawn_world(const Transform& t, const StepBlend& blend) {
  const Transform* top = highest_blended(t, blend);
  return top ? drawn_from(t, *top, blend).world : t.local_to_world();
}

Rotation drawn_rotation(const Transform& t, const StepBlend& blend) {
  const Transform* top = highest_blended(t, blend);
  return top ? Rotation(drawn_from(t, *top, blend).rotation) : t.rotation();
}

}  // namespace tr
