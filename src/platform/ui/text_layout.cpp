/*
 * Decodes UTF-8 one codepoint at a time and turns it into pen movements and glyph quads. Measuring
 * and placing walk a line the same way, adding kerning and advance and scaling atlas pixels by the
 * font size over the bake size. The two must stay in step, since layout_text first measures a line
 * to find its starting pen position and then walks it again to emit quads.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>

#include "platform/ui/font_atlas.h"

namespace tr {

char32_t next_codepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The sequence's last byte would sit at i + extra. A two-byte lead alone in a one-byte string
  // gives 0 + 1 >= 1, so it counts as malformed before the loop below could read past the end.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

namespace {

// The advance of one line starting at `i` (up to a newline or the end), in atlas pixels;
// leaves `i` at the newline or the end.
float line_advance(const FontAtlas& font, std::string_view text, size_t& i) {
  float pen = 0;
  char32_t prev = 0;
  while (i < text.size() && text[i] != '\n') {
    const char32_t c = next_codepoint(text, i);
    pen += font.kerning(prev, c) + font.glyph(c).advance;
    prev = c;
  }
  return pen;
}

int line_count(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

float line_step(const FontAtlas& font) {
  return font.ascent() - font.descent() + font.line_gap();
}

}  // namespace

float measure_text(const FontAtlas& font, std::string_view text, float font_size) {
  float widest = 0;
  // line_advance stops on the newline and ++i steps over it. With <=, "a\n" still measures its
  // empty last line at i = 2 before the loop ends.
  for (size_t i = 0; i <= text.size(); ++i)
    widest = std::max(widest, line_advance(font, text, i));
  return widest * (font_size / FontAtlas::kBakeSize);
}

float text_block_height(const FontAtlas& font, std::string_view text, float font_size) {
  const float one = font.ascent() - font.descent();
  return (one + (line_count(text) - 1) * line_step(font)) * (font_size / FontAtlas::kBakeSize);
}

void layout_text(const FontAtlas& font, std::string_view text, float font_size, TextAlign align,
                 const Rect& box, std::vector<GlyphQuad>& out) {
  if (!(font_size > 0) || text.empty()) return;
  const float k = font_size / FontAtlas::kBakeSize;
  const float block = text_block_height(font, text, font_size);
  // Y points up, so the first baseline is the block's top less one scaled ascent: centre 100,
  // block 40 and ascent 30 give 100 + 20 - 30 = 90.
  float baseline = box.center().y + block * 0.5f - font.ascent() * k;
  for (size_t start = 0; start <= text.size(); ++start) {
    size_t end = start;
    const float width = line_advance(font, text, end) * k;
    float pen = 0;
    switch (align) {
      case TextAlign::left:
        pen = box.min.x;
        break;
      case TextAlign::right:
        pen = box.max.x - width;
        break;
      default:
        pen = box.center().x - width * 0.5f;
        break;
    }
    // Kerning restarts on each line, as in line_advance, so the placed glyphs match the measured
    // width.
    char32_t prev = 0;
    for (size_t i = start; i < end;) {
      const char32_t c = next_codepoint(text, i);
      pen += font.kerning(prev, c) * k;
      const GlyphInfo& g = font.glyph(c);
      if (g.box_max.x > g.box_min.x) {
        out.push_back({Vec2(pen, baseline) + g.box_min * k, Vec2(pen, baseline) + g.box_max * k,
                       g.uv_min, g.uv_max});
      }
      pen += g.advance * k;
      prev = c;
    }
    baseline -= line_step(font) * k;
    start = end;
  }
}

}  // namespace tr
