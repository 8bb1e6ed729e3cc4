/*
 * Compares names character by character without regard to case and splits group lists into views,
 * which point into the caller's text and must not outlive it.
 */
#include "platform/input/names.h"

#include <cctype>

namespace tr {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // tolower() needs non-negative input, hence the casts.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::vector<std::string_view> split_groups(std::string_view groups) {
  std::vector<std::string_view> out;
  while (!groups.empty()) {
    const size_t at = groups.find(';');
    const std::string_view part = groups.substr(0, at);
    if (!part.empty()) out.push_back(part);
    if (at == std::string_view::npos) break;
    groups.remove_prefix(at + 1);
  }
  return out;
}

}  // namespace tr
