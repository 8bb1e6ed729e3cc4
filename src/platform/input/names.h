// Name matching for the input module: action, map and control names compare without regard to
// case, as declarations write them freely ("<Touchscreen>/primaryTouch/press"). Private to
// src/platform/input.
#pragma once

#include <string_view>
#include <vector>

namespace tr {

bool same_name(std::string_view a, std::string_view b);
// A binding's groups: "Touch;Mouse" -> {"Touch", "Mouse"}, empty entries dropped.
std::vector<std::string_view> split_groups(std::string_view groups);

}  // namespace tr
