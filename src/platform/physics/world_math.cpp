// Poses and placements between the scene's transforms and Bullet, checked so that no NaN or
// endless number reaches the solver.
#include <cmath>

#include "platform/physics/world_impl.h"

namespace tr::physics {

bool make_pose(const Vec3& position, const glm::quat& rotation, btTransform& out) {
  const float len2 = glm::dot(rotation, rotation);  // not finite if any part is not
  if (!tr::is_finite(position) || !std::isfinite(len2) || len2 < 1e-12f) return false;
  out.setOrigin(to_bt(position));
  out.setRotation(to_bt(rotation * (1.0f / std::sqrt(len2))));
  return true;
}

bool body_pose(const Mat4& m, const glm::quat& r, const Vec3& com, btTransform& out) {
  const float len2 = glm::dot(r, r);
  if (!std::isfinite(len2) || len2 < 1e-12f) return false;
  const glm::quat unit = r * (1.0f / std::sqrt(len2));
  return make_pose(Vec3(m[3]) + unit * com, unit, out);
}

bool is_finite(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  for (int i = 0; i < 3; ++i)
    if (!tr::is_finite(to_vec3(m[i]))) return false;
  return tr::is_finite(to_vec3(t.getOrigin()));
}

Mat4 local_matrix(const Transform& t) {
  const glm::mat3 r = glm::mat3_cast(t.local_rotation().quat());
  const Vec3& s = t.local_scale();
  return Mat4(Vec4(r[0] * s.x, 0), Vec4(r[1] * s.y, 0), Vec4(r[2] * s.z, 0),
              Vec4(t.local_position(), 1));
}

Mat4 placement_below(const Transform& below, const Transform& top) {
  Mat4 m(1);
  for (const Transform* t = &below; t && t != &top; t = t->parent())
    m = local_matrix(*t) * m;
  return m;
}

}  // namespace tr::physics
