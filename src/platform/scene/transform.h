// The placement of a GameObject: local position, rotation and scale relative to its parent,
// and world getters and setters on top. Every GameObject has exactly one, owned by it; the
// hierarchy (parent, ordered children) is kept here.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace tr {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& game_object() const { return owner_; }

  // Local placement, relative to the parent.
  const Vec3& local_position() const { return local_position_; }
  const Rotation& local_rotation() const { return local_rotation_; }
  const Vec3& local_scale() const { return local_scale_; }
  void set_local_position(const Vec3& p);
  void set_local_rotation(const Rotation& r);
  void set_local_scale(const Vec3& s);
  Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
  void set_local_euler_angles(const Vec3& deg) { set_local_rotation(Rotation::euler(deg)); }

  // World placement.
  Vec3 position() const;
  Rotation rotation() const;
  Vec3 lossy_scale() const;
  void set_position(const Vec3& p);
  void set_rotation(const Rotation& r);
  Vec3 euler_angles() const { return rotation().euler_angles(); }
  void set_euler_angles(const Vec3& deg) { set_rotation(Rotation::euler(deg)); }
  void translate(const Vec3& world_delta) { set_position(position() + world_delta); }

  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  // Turns the forward axis towards `target` with `up` as a hint. Looking at one's own position
  // leaves the rotation as it is.
  void look_at(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

  Mat4 local_to_world() const;
  // Changes whenever the world placement may have changed (its own or an ancestor's), so a
  // system keeping a copy of it knows when to look again.
  std::uint64_t version() const { return version_; }
  Mat4 world_to_local() const;
  Vec3 transform_point(const Vec3& local) const;
  Vec3 inverse_transform_point(const Vec3& world) const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  int child_count() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const { return children_[index]; }
  const std::vector<Transform*>& children() const { return children_; }
  // Its place among its parent's children (or among the scene's root objects).
  size_t sibling_index() const { return sibling_index_; }
  // Re-parents (nullptr = scene root). With keep_world the world placement is kept, otherwise
  // the local one. Refused (returns false) if it would make a cycle.
  bool set_parent(Transform* parent, bool keep_world = true);
  bool is_child_of(const Transform& other) const;
  // Finds a descendant by a slash-separated path of names ("model/hips").
  Transform* find(std::string_view path) const;
  Transform* root();

  // The local placement from before the fixed step that last changed it, and which parts that
  // step changed, so the renderer can draw it between its last two step poses. An object placed
  // under a parent during the step is drawn as it is. So is a part set between steps (by a
  // frame's update, a tap), as it was set: a local one under its parent as drawn, a world
  // position or rotation where it was put in the world (`put_at`, `put_turned`, until the next
  // step).
  struct StepPose {
    enum Part : std::uint8_t {
      moved = 1,
      turned = 2,
      scaled = 4,
      placed = 8,
      put_at = 16,
      put_turned = 32
    };
    Vec3 position{0};
    Rotation rotation;
    Vec3 scale{1};
    // The scene's fixed step (Scene::fixed_steps) that changed it, or the last one before it was
    // placed or put between steps.
    std::uint64_t step = 0;
    std::uint8_t parts = 0;
  };
  const StepPose& step_pose() const { return step_pose_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class TemplateBuildPass;

  // World matrix and rotation, cached until this transform or an ancestor changes. A dirty
  // transform has only dirty descendants, so invalidation stops at the first dirty one.
  void invalidate() const;
  void refresh_world() const;
  // Each setter calls it before it changes `part`, in world terms or local ones.
  void note_change(StepPose::Part part, bool in_world);

  // What a root object's position() reads comes first, next to its object's own flags: a
  // step over many sleeping objects touches one cache line of each.
  GameObject& owner_;
  Transform* parent_ = nullptr;
  Vec3 local_position_{0};
  mutable bool world_dirty_ = true;
  mutable std::uint64_t version_ = 0;  // counts the times the world matrix went stale
  Rotation local_rotation_;
  Vec3 local_scale_{1};
  mutable Rotation world_rotation_;
  mutable Mat4 world_{1};
  std::vector<Transform*> children_;
  size_t sibling_index_ = 0;  // in the parent's children_, or in the scene's roots
  StepPose step_pose_;
};

}  // namespace tr
