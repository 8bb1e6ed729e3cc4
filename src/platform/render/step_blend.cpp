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

struct Local {
  Vec3 position;
  glm::quat rotation;
  Vec3 scale;
};

Local drawn_local(const Transform& t, const StepBlend& blend) {
  Local l{t.local_position(), t.local_rotation().quat(), t.local_scale()};
  if (!blended(t, blend)) return l;
  const StepPose& p = t.step_pose();
  const float f = blend.fraction;
  if (p.parts & StepPose::moved) l.position = glm::mix(p.position, l.position, f);
  if (p.parts & StepPose::turned) l.rotation = glm::slerp(p.rotation.quat(), l.rotation, f);
  if (p.parts & StepPose::scaled) l.scale = glm::mix(p.scale, l.scale, f);
  return l;
}

// The highest of `t` and its ancestors that the last step moved; above it everything is drawn
// where it is. nullptr when nothing on the way up is blended.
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
  if (!top) return t.local_to_world();
  Mat4 below(1);
  for (const Transform* q = &t;; q = q->parent()) {
    const Local l = drawn_local(*q, blend);
    below = glm::translate(Mat4(1), l.position) * glm::mat4_cast(l.rotation) *
            glm::scale(Mat4(1), l.scale) * below;
    if (q == top) break;
  }
  return top->parent() ? top->parent()->local_to_world() * below : below;
}

Rotation drawn_rotation(const Transform& t, const StepBlend& blend) {
  const Transform* top = highest_blended(t, blend);
  if (!top) return t.rotation();
  glm::quat below(1, 0, 0, 0);
  for (const Transform* q = &t;; q = q->parent()) {
    below = drawn_local(*q, blend).rotation * below;
    if (q == top) break;
  }
  return Rotation(top->parent() ? top->parent()->rotation().quat() * below : below);
}

}  // namespace tr
