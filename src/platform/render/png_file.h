// Writing a picture as a PNG file, for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tr {

// Writes RGBA pixels (rows top first) as an RGB PNG. Returns an empty string on success, or a
// message naming the file.
std::string write_png(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba);

}  // namespace tr
