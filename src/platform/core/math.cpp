#include "platform/core/math.h"

#include <cmath>

namespace tr {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

float wrap_degrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Rotation Rotation::euler(float x_deg, float y_deg, float z_deg) {
  const glm::quat qx = glm::angleAxis(x_deg * kDegToRad, Vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(y_deg * kDegToRad, Vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(z_deg * kDegToRad, Vec3(0, 0, 1));
  // z is applied first, then x, then y.
  return Rotation(qy * qx * qz);
}

Rotation Rotation::look(const Vec3& forward, const Vec3& up) {
  const Vec3 f = normalized_or_zero(forward);
  if (f == Vec3(0)) return Rotation();
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Up hint parallel to forward: pick any perpendicular right.
    r = glm::cross(std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: local x, y, z in world space
  return Rotation(glm::normalize(glm::quat_cast(m)));
}

Vec3 Rotation::euler_angles() const {
  // Decompose R = Ry * Rx * Rz. Column-major mat3: m[col][row].
  const glm::mat3 m = glm::mat3_cast(q_);
  const float sx = clamp(-m[2][1], -1.0f, 1.0f);  // R[1][2] = -sin(x)
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999999f) {
    y = std::atan2(m[2][0], m[2][2]);  // R[0][2], R[2][2]
    z = std::atan2(m[0][1], m[1][1]);  // R[1][0], R[1][1]
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return Vec3(wrap_degrees(x * kRadToDeg), wrap_degrees(y * kRadToDeg),
              wrap_degrees(z * kRadToDeg));
}

Vec3 normalized_or_zero(const Vec3& v) {
  const float len2 = glm::dot(v, v);
  if (!(len2 > 1e-20f) || !std::isfinite(len2)) return Vec3(0);
  return v / std::sqrt(len2);
}

float distance(const Vec3& a, const Vec3& b) {
  return glm::length(a - b);
}

bool is_finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace tr
