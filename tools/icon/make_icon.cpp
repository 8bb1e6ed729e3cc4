// Draws the game's desktop icon (a runner with a long orange braid on a road, on a rounded
// pink square) and writes it as a PNG. Run by the build; the install puts the PNG in the icon
// theme. Usage: tressrun_make_icon OUT.png [SIZE]
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Color {
  float r, g, b, a;
};

Color mix(Color under, Color over) {
  const float a = over.a + under.a * (1 - over.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto ch = [&](float u, float o) { return (o * over.a + u * under.a * (1 - over.a)) / a; };
  return {ch(under.r, over.r), ch(under.g, over.g), ch(under.b, over.b), a};
}

float length(float x, float y) {
  return std::sqrt(x * x + y * y);
}

// Inside the square of side 1 with rounded corners of radius r (coordinates 0..1).
bool in_rounded_square(float x, float y, float r) {
  const float dx = std::max(std::abs(x - 0.5f) - (0.5f - r), 0.0f);
  const float dy = std::max(std::abs(y - 0.5f) - (0.5f - r), 0.0f);
  return length(dx, dy) <= r;
}

// The colour at (x, y), both 0..1 with y down.
Color shade(float x, float y) {
  Color c{0, 0, 0, 0};
  if (!in_rounded_square(x, y, 0.18f)) return c;
  // Sky to grass, pink to violet.
  const float t = y;
  c = {1.0f - 0.45f * t, 0.36f - 0.12f * t, 0.6f + 0.05f * t, 1};
  // The road narrowing to the horizon.
  const float horizon = 0.42f;
  if (y > horizon) {
    const float depth = (y - horizon) / (1 - horizon);
    const float half = 0.04f + 0.42f * depth;
    if (std::abs(x - 0.5f) < half) {
      c = mix(c, {0.3f, 0.28f, 0.38f, 1});
      // Dashes down the middle, longer as they come closer.
      const float stripe = std::fmod(std::pow(depth, 0.5f) * 6.0f, 1.0f);
      if (std::abs(x - 0.5f) < 0.006f + 0.02f * depth && stripe < 0.5f)
        c = mix(c, {1, 1, 1, 0.95f});
      if (std::abs(std::abs(x - 0.5f) - half) < 0.004f + 0.012f * depth) c = mix(c, {1, 1, 1, 1});
    }
  }
  // The runner: legs, body, head.
  const float cx = 0.56f;
  auto capsule = [&](float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    const float h = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return length(px - vx * h, py - vy * h) <= r;
  };
  if (capsule(cx - 0.04f, 0.66f, cx - 0.07f, 0.84f, 0.035f) ||
      capsule(cx + 0.04f, 0.66f, cx + 0.08f, 0.82f, 0.035f))
    c = {0.2f, 0.2f, 0.5f, 1};
  if (capsule(cx, 0.5f, cx, 0.64f, 0.075f)) c = {0.2f, 0.62f, 0.98f, 1};
  if (capsule(cx + 0.08f, 0.5f, cx + 0.11f, 0.62f, 0.025f)) c = {0.98f, 0.78f, 0.65f, 1};
  if (length(x - cx, y - 0.37f) <= 0.075f) c = {0.98f, 0.8f, 0.66f, 1};
  // The braid: beads streaming from the head down to the left, biggest at the head.
  for (int i = 11; i >= 0; --i) {
    const float s = static_cast<float>(i) / 11.0f;
    const float bx = cx - 0.04f - 0.36f * s + 0.05f * std::sin(s * 5.0f);
    const float by = 0.35f + 0.5f * s * (1.0f - 0.25f * s);
    const float r = 0.07f - 0.03f * s;
    const float d = length(x - bx, y - by);
    if (d <= r) {
      const float lit = 1.0f - 0.45f * std::clamp(d / r, 0.0f, 1.0f);
      c = {1.0f * lit, 0.45f * lit, 0.1f * lit, 1};
    }
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [SIZE]\n", argv[0]);
    return 2;
  }
  const int size = argc > 2 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 2048) {
    std::fprintf(stderr, "%s: SIZE must be 16..2048\n", argv[0]);
    return 2;
  }
  constexpr int kSub = 4;  // 4 x 4 samples a pixel smooth the edges
  std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const Color c = shade((static_cast<float>(px) + (sx + 0.5f) / kSub) / size,
                                (static_cast<float>(py) + (sy + 0.5f) / kSub) / size);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      unsigned char* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
      auto byte = [](float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      };
      out[0] = byte(a > 0 ? r / a : 0);
      out[1] = byte(a > 0 ? g / a : 0);
      out[2] = byte(a > 0 ? b / a : 0);
      out[3] = byte(a / (kSub * kSub));
    }
  }
  if (!stbi_write_png(argv[1], size, size, 4, pixels.data(), size * 4)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
