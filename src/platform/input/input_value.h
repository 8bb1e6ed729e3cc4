// The value of an input control or action: a button's or axis's float, a 2-D vector, or a
// touch (its press and its position). Read as float or Vec2 with value_as<T>.
#pragma once

#include <string_view>

#include "platform/core/math.h"

namespace tr {

enum class ControlType { Button, Vector2, Touch };

struct InputValue {
  ControlType type = ControlType::Button;
  float scalar = 0;  // Button: its value; Touch: the press (0 or 1)
  Vec2 vector{0};    // Vector2: its value; Touch: the position

  // How far the control is actuated: a button's value, a vector's length, a touch's press.
  float magnitude() const;
  friend bool operator==(const InputValue&, const InputValue&) = default;
};

std::string_view control_type_name(ControlType type);

// float: a button's value, a vector's length, a touch's press.
// Vec2: a vector, a touch's position; a button has no 2-D value and reads as (0, 0).
template <class T>
T value_as(const InputValue&) {
  static_assert(sizeof(T) == 0, "input values read as float or Vec2");
}
template <>
inline float value_as<float>(const InputValue& v) {
  return v.type == ControlType::Vector2 ? glm::length(v.vector) : v.scalar;
}
template <>
inline Vec2 value_as<Vec2>(const InputValue& v) {
  return v.type == ControlType::Button ? Vec2(0) : v.vector;
}

}  // namespace tr
