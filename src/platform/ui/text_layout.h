// Glyph layout: turns a label's UTF-8 text into glyph quads in pixels, line by line, each line
// aligned left, centre or right in a box and the block centred vertically in it. Used by the UI
// draw list for screen and world-space labels, and by tests; no GL here.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tr {

class FontAtlas;

struct GlyphQuad {
  Vec2 min{0}, max{0};        // pixels, y up
  Vec2 uv_min{0}, uv_max{0};  // atlas; uv_min.y is the quad's top edge
};

// The width in pixels of the widest line of `text` at `font_size` (the em size in pixels).
float measure_text(const FontAtlas& font, std::string_view text, float font_size);
// The height of the block of lines: one line's ascent to descent, plus a line advance for each
// line after the first.
float text_block_height(const FontAtlas& font, std::string_view text, float font_size);

// Appends the glyph quads of `text` laid out in `box`. Blank glyphs advance but add no quad;
// codepoints the atlas lacks show as '?'. A box of zero size centres the text on its point.
void layout_text(const FontAtlas& font, std::string_view text, float font_size, TextAlign align,
                 const Rect& box, std::vector<GlyphQuad>& out);

// Decodes the next codepoint of UTF-8 text at `i` and moves past it; a malformed byte gives
// U+FFFD and moves one byte.
char32_t next_codepoint(std::string_view text, size_t& i);

}  // namespace tr
