// Math types of the platform: thin names over GLM so game code reads like the game's own rules.
// Euler angles are degrees, applied in the order z, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tr {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;

struct ColorRGBA {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const ColorRGBA&, const ColorRGBA&) = default;
};

// An orientation. Built from Euler degrees (z first, then x, then y).
class Rotation {
 public:
  Rotation() = default;
  explicit Rotation(const glm::quat& q) : q_(q) {}

  static Rotation identity() { return Rotation(); }
  static Rotation euler(float x_deg, float y_deg, float z_deg);
  static Rotation euler(const Vec3& deg) { return euler(deg.x, deg.y, deg.z); }
  static Rotation Yaw(float y_deg) { return euler(0, y_deg, 0); }
  // Looks along `forward` with `up` as a hint; a zero forward gives the identity.
  static Rotation look(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

  // Euler degrees in [0, 360) that rebuild this rotation with euler().
  Vec3 euler_angles() const;
  Rotation inverse() const { return Rotation(glm::inverse(q_)); }
  const glm::quat& quat() const { return q_; }

  Vec3 operator*(const Vec3& v) const { return q_ * v; }
  Rotation operator*(const Rotation& o) const { return Rotation(q_ * o.q_); }
  friend bool operator==(const Rotation& a, const Rotation& b) { return a.q_ == b.q_; }

 private:
  glm::quat q_{1, 0, 0, 0};
};

inline constexpr float kPi = 3.1415927f;

inline float clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}

// A half-line: cameras make them from screen points, the physics world casts them.
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
};

// Moves a value the fraction f (clamped to 0..1) of the remaining distance to target.
inline float approach(float value, float target, float f) {
  return value + (target - value) * clamp01(f);
}
inline Vec3 approach(const Vec3& value, const Vec3& target, float f) {
  return Vec3(approach(value.x, target.x, f), approach(value.y, target.y, f),
              approach(value.z, target.z, f));
}

// Normalises v; a zero (or non-finite) vector gives zero instead of NaN.
Vec3 normalized_or_zero(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
bool is_finite(const Vec3& v);

}  // namespace tr
