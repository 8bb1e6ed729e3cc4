// FontAtlas: the UI font baked once into a single-channel signed-distance atlas (ASCII and a few
// symbols), with each glyph's metrics and the kerning of ASCII pairs. Owned by the UI renderer
// (and by tests); sizes are atlas pixels and scale to any font size. No GL here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tr {

struct GlyphInfo {
  char32_t codepoint = 0;
  Vec2 box_min{0}, box_max{0};  // quad corners from the pen on the baseline, y up, padding in
  Vec2 uv_min{0}, uv_max{0};    // in the atlas, v down from the first row
  float advance = 0;
};

class FontAtlas {
 public:
  // The em size the glyphs are baked at, and the distance (atlas pixels) the field spans on
  // each side of an edge.
  static constexpr float kBakeSize = 56;
  static constexpr int kPadding = 8;

  // Bakes the atlas from a TrueType file; null with `error` set (naming the file) on failure.
  static std::unique_ptr<FontAtlas> load(const std::filesystem::path& ttf, std::string& error);
  ~FontAtlas();

  int width() const { return width_; }
  int height() const { return height_; }
  // Row-major, first row at v = 0. A texel of 0.5 lies on a glyph's edge; every atlas pixel
  // further inside adds 0.5 / kPadding, every pixel outside takes it away.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Line metrics at the bake size (ascent up, descent negative).
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float line_gap() const { return line_gap_; }

  // The glyph for a codepoint, or the '?' glyph for one the atlas lacks.
  const GlyphInfo& glyph(char32_t codepoint) const;
  bool has_glyph(char32_t codepoint) const;
  // The extra advance between two codepoints (0 unless both are ASCII and the font kerns them).
  float kerning(char32_t left, char32_t right) const;

 private:
  FontAtlas() = default;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  float ascent_ = 0, descent_ = 0, line_gap_ = 0;
  std::vector<GlyphInfo> ascii_;   // ' ' .. '~'
  std::vector<GlyphInfo> extras_;  // the symbols beyond ASCII
  std::vector<float> kerning_;     // ASCII pairs, row = left
};

// Where the UI font is: $TRESSRUN_FONT, then `assets_dir`/fonts/DejaVuSans-Bold.ttf, then the
// system's DejaVu Sans Bold. Empty if none exists; `tried` lists the places looked at.
std::filesystem::path find_ui_font(const std::filesystem::path& assets_dir, std::string& tried);

}  // namespace tr
