/*
 * Reduces a value of any control type to one float and gives each type a printable name.
 */
#include "platform/input/input_value.h"

#include <cmath>

namespace tr {

float InputValue::magnitude() const {
  switch (type) {
    case ControlType::Button:
      return std::abs(scalar);
    case ControlType::Vector2:
      return glm::length(vector);
    case ControlType::Touch:
      return scalar;
  }
  // Reached only if type holds none of the three enumerators, since every case returns.
  return 0;
}

std::string_view control_type_name(ControlType type) {
  switch (type) {
    case ControlType::Button:
      return "Button";
    case ControlType::Vector2:
      return "Vector2";
    case ControlType::Touch:
      return "Touch";
  }
  return "?";
}

}  // namespace tr
