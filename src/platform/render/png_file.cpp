/*
 * Drops the alpha channel of an RGBA picture and has stb_image_write store the rest, turning each
 * failure into a message that begins with the path.
 */
#include "platform/render/png_file.h"

#include <stb/stb_image_write.h>

namespace tr {

std::string write_png(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
  // The product is taken in size_t, not int; a 2x2 picture must hold exactly 16 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return path + ": no picture to write";
  std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
    rgb[i * 3 + 0] = rgba[i * 4 + 0];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3))
    return path + ": cannot be written";
  return {};
}

}  // namespace tr
