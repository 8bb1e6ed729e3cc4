// Reads pixels of a PNG for the whole-program tests under Xvfb. Rectangles are x0 y0 x1 y1 in
// image pixels, top-left origin, x1 and y1 excluded.
//   png_probe FILE size                      -> "WIDTH HEIGHT"
//   png_probe FILE mean RECT                 -> "R G B", the rectangle's mean colour (0-255)
//   png_probe FILE dominant RECT red|green|blue MARGIN
//                                            -> pixels whose channel beats both others by MARGIN
//   png_probe FILE near RECT R G B TOLERANCE -> pixels within TOLERANCE of R G B on every channel
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: png_probe FILE size | mean X0 Y0 X1 Y1 | dominant X0 Y0 X1 Y1 CHANNEL "
               "MARGIN | near X0 Y0 X1 Y1 R G B TOLERANCE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 3);
  if (!pixels) {
    std::fprintf(stderr, "png_probe: %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  const std::string command = argv[2];
  if (command == "size") {
    std::printf("%d %d\n", w, h);
    stbi_image_free(pixels);
    return 0;
  }
  if (argc < 7) return usage();
  int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]);
  int x1 = std::atoi(argv[5]), y1 = std::atoi(argv[6]);
  if (x0 < 0 || y0 < 0 || x1 > w || y1 > h || x0 >= x1 || y0 >= y1) {
    std::fprintf(stderr, "png_probe: rectangle %d %d %d %d outside the %dx%d image\n", x0, y0, x1,
                 y1, w, h);
    return 1;
  }
  long long sum[3] = {0, 0, 0};
  long long count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
      if (command == "mean") {
        for (int c = 0; c < 3; ++c)
          sum[c] += p[c];
      } else if (command == "dominant" && argc == 9) {
        const std::string name = argv[7];
        const int ch = name == "red" ? 0 : name == "green" ? 1 : 2;
        const int margin = std::atoi(argv[8]);
        if (p[ch] >= p[(ch + 1) % 3] + margin && p[ch] >= p[(ch + 2) % 3] + margin) ++count;
      } else if (command == "near" && argc == 11) {
        const int tolerance = std::atoi(argv[10]);
        bool close = true;
        for (int c = 0; c < 3; ++c)
          close = close && std::abs(p[c] - std::atoi(argv[7 + c])) <= tolerance;
        if (close) ++count;
      } else {
        stbi_image_free(pixels);
        return usage();
      }
    }
  }
  stbi_image_free(pixels);
  if (command == "mean") {
    const long long n = static_cast<long long>(x1 - x0) * (y1 - y0);
    std::printf("%lld %lld %lld\n", sum[0] / n, sum[1] / n, sum[2] / n);
  } else {
    std::printf("%lld\n", count);
  }
  return 0;
}
