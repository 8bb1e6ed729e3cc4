/*
 * Stores an object's placement relative to its parent and works out the world matrix and rotation
 * from it on demand. A setter records the change in step_pose_, writes the local value, then marks
 * the cached world values stale here and below. World setters convert their argument into the
 * parent's space, so what is stored stays local. World getters rebuild a stale cache through the
 * parent chain.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tr {

void Transform::set_local_position(const Vec3& p) {
  if (!is_finite(p)) return;
  // Must run before the write: the first change in a step copies the local values as they still
  // are.
  note_change(StepPose::moved, false);
  local_position_ = p;
  invalidate();
}
void Transform::set_local_rotation(const Rotation& r) {
  note_change(StepPose::turned, false);
  local_rotation_ = r;
  invalidate();
}
void Transform::set_local_scale(const Vec3& s) {
  if (!is_finite(s)) return;
  note_change(StepPose::scaled, false);
  local_scale_ = s;
  invalidate();
}

void Transform::note_change(StepPose::Part part, bool in_world) {
  const Scene& scene = owner_.scene();
  const std::uint64_t step = scene.stepping();
  if (step == 0) {
    // What earlier steps changed is drawn as it is now; what is set now, as it is set.
    if (step_pose_.step != scene.fixed_steps()) {
      step_pose_.step = scene.fixed_steps();
      step_pose_.parts = 0;
    }
    const auto put = part == StepPose::moved ? StepPose::put_at : StepPose::put_turned;
    // Example: parts is moved | turned (3) and a world position is set between steps. Clearing
    // moved leaves 2, adding put_at gives 18, so only the turn still counts as the step's change.
    step_pose_.parts &= ~part;
    if (part != StepPose::scaled) {
      if (in_world)
        step_pose_.parts |= put;
      else
        step_pose_.parts &= ~put;
    }
    return;
  }
  // The first change in a step copies the whole pose. Later ones find the stamp equal and only add
  // their bit, so the copy stays the one from before the step.
  if (step_pose_.step != step)
    step_pose_ = {local_position_, local_rotation_, local_scale_, step, 0};
  if (!(step_pose_.parts & StepPose::placed)) step_pose_.parts |= part;
}

void Transform::invalidate() const {
  if (world_dirty_) return;  // its descendants are stale already
  world_dirty_ = true;
  // Counts only the turn from clean to stale: two sets with no rebuild between them raise it once.
  ++version_;
  for (const Transform* c : children_)
    c->invalidate();
}

void Transform::refresh_world() const {
  const Mat4 local = glm::translate(Mat4(1), local_position_) *
                     glm::mat4_cast(local_rotation_.quat()) * glm::scale(Mat4(1), local_scale_);
  if (parent_) {
    // Brings stale ancestors up to date before this one is marked clean; invalidate() may stop
    // early only because of that order.
    world_ = parent_->local_to_world() * local;
    // Multiplied separately rather than taken out of the matrix, so scale does not get into it.
    world_rotation_ = parent_->rotation() * local_rotation_;
  } else {
    world_ = local;
    world_rotation_ = local_rotation_;
  }
  world_dirty_ = false;
}

Mat4 Transform::local_to_world() const {
  if (world_dirty_) refresh_world();
  return world_;
}

Mat4 Transform::world_to_local() const {
  return glm::inverse(local_to_world());
}

Vec3 Transform::transform_point(const Vec3& local) const {
  return Vec3(local_to_world() * Vec4(local, 1));
}

Vec3 Transform::inverse_transform_point(const Vec3& world) const {
  // A world matrix without shear (rotations and scales, the usual case) has orthogonal axes:
  // a point's local coordinates are its offset along each axis over that axis's squared length,
  // far cheaper than inverting the matrix.
  const Mat4& m = local_to_world();
  const Vec3 x(m[0]), y(m[1]), z(m[2]);
  const float xx = glm::dot(x, x), yy = glm::dot(y, y), zz = glm::dot(z, z);
  constexpr float kSquare = 1e-6f;  // how far from square the axes may be, relative to their sizes
  auto square = [&](const Vec3& a, const Vec3& b, float aa, float bb) {
    const float ab = glm::dot(a, b);
    // Both sides are squared, which saves the square roots: it holds while the cosine of the angle
    // between the axes is at most 1e-6 in size.
    return ab * ab <= kSquare * kSquare * aa * bb;
  };
  if (xx > 0 && yy > 0 && zz > 0 && square(x, y, xx, yy) && square(y, z, yy, zz) &&
      square(x, z, xx, zz)) {
    const Vec3 d = world - Vec3(m[3]);
    // Example: x axis (2, 0, 0) and offset (6, 0, 0) give 12 / 4 = 3.
    return Vec3(glm::dot(x, d) / xx, glm::dot(y, d) / yy, glm::dot(z, d) / zz);
  }
  return Vec3(world_to_local() * Vec4(world, 1));
}

Vec3 Transform::position() const {
  if (!parent_) return local_position_;
  if (world_dirty_) refresh_world();
  return Vec3(world_[3]);
}

Rotation Transform::rotation() const {
  if (world_dirty_) refresh_world();
  return world_rotation_;
}

// Multiplies scales component by component and ignores rotations, so below a turned object with
// uneven scale it only approximates the real stretch.
Vec3 Transform::lossy_scale() const {
  if (!parent_) return local_scale_;
  return parent_->lossy_scale() * local_scale_;
}

void Transform::set_position(const Vec3& p) {
  if (!is_finite(p)) return;  // a NaN must never reach a transform
  note_change(StepPose::moved, true);
  local_position_ = parent_ ? parent_->inverse_transform_point(p) : p;
  invalidate();
}

void Transform::set_rotation(const Rotation& r) {
  note_change(StepPose::turned, true);
  // The parent's rotation times this product gives back r.
  local_rotation_ = parent_ ? parent_->rotation().inverse() * r : r;
  invalidate();
}

void Transform::look_at(const Vec3& target, const Vec3& up) {
  const Vec3 dir = target - position();
  if (normalized_or_zero(dir) == Vec3(0)) return;
  set_rotation(Rotation::look(dir, up));
}

// The walk starts at this transform itself, so it counts as its own child; set_parent() thereby
// also refuses to parent an object to itself.
bool Transform::is_child_of(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

bool Transform::set_parent(Transform* parent, bool keep_world) {
  if (parent == parent_) return true;
  if (parent && parent->is_child_of(*this)) return false;
  return owner_.reparent(parent ? &parent->owner_ : nullptr, keep_world);
}

Transform* Transform::find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // "model/hips" gives the name "model" and leaves "hips"; without a slash the rest is empty and
    // the loop ends after this name.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // Above a root this is null, which ends the loop and returns null.
      t = t->parent_;
      continue;
    }
    // Among children with the same name the first in order wins.
    const auto it = std::find_if(t->children_.begin(), t->children_.end(),
                                 [&](Transform* c) { return c->owner_.name() == name; });
    t = it == t->children_.end() ? nullptr : *it;
  }
  return const_cast<Transform*>(t);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return t;
}

}  // namespace tr
