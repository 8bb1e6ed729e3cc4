// Glyph layout with the real UI font: widths add up from advances and kerning and scale with
// the font size, lines align left, centre and right in their box, and the block is centred.
#include <gtest/gtest.h>

#include "platform/ui/font_atlas.h"
#include "platform/ui/text_layout.h"

namespace tr {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string tried, error;
    const auto path = find_ui_font({}, tried);
    ASSERT_FALSE(path.empty()) << "no UI font (install fonts-dejavu-core); looked at " << tried;
    font_ = FontAtlas::load(path, error).release();
    ASSERT_NE(font_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(font_, nullptr); }

  static std::vector<GlyphQuad> lay(std::string_view text, float size, TextAlign align, Rect box) {
    std::vector<GlyphQuad> out;
    layout_text(*font_, text, size, align, box, out);
    return out;
  }
  static const FontAtlas& font() { return *font_; }

 private:
  static FontAtlas* font_;
};
FontAtlas* TextLayoutTest::font_ = nullptr;

TEST_F(TextLayoutTest, AtlasHoldsAsciiAndTheExtraSymbolsWithinItsBounds) {
  EXPECT_GT(font().width(), 0);
  EXPECT_EQ(font().pixels().size(), static_cast<size_t>(font().width()) * font().height());
  for (char32_t c : {U'A', U'g', U'0', U'~', U'\u00D7', U'\u2026'}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_TRUE(font().has_glyph(c));
    const GlyphInfo& g = font().glyph(c);
    EXPECT_EQ(g.codepoint, c);
    EXPECT_GT(g.advance, 0);
    EXPECT_GE(g.uv_min.x, 0);
    EXPECT_LE(g.uv_max.x, 1);
    EXPECT_GE(g.uv_min.y, 0);
    EXPECT_LE(g.uv_max.y, 1);
    EXPECT_LT(g.box_min.y, g.box_max.y);
  }
  // 'g' reaches below the baseline, 'A' does not (beyond the field's padding).
  EXPECT_LT(font().glyph(U'g').box_min.y, -FontAtlas::kPadding - 2);
  EXPECT_GT(font().glyph(U'A').box_min.y, -FontAtlas::kPadding - 2);
  // A codepoint the atlas lacks stands in as '?'.
  EXPECT_FALSE(font().has_glyph(U'\u4E2D'));
  EXPECT_EQ(font().glyph(U'\u4E2D').codepoint, U'?');
}

TEST_F(TextLayoutTest, WidthIsAdvancesPlusKerningAndScalesWithSize) {
  const float k = 48 / FontAtlas::kBakeSize;
  const float expected =
      (font().glyph('A').advance + font().kerning('A', 'V') + font().glyph('V').advance +
       font().kerning('V', '1') + font().glyph('1').advance) *
      k;
  EXPECT_NEAR(measure_text(font(), "AV1", 48), expected, 1e-3f);
  EXPECT_LT(font().kerning('A', 'V'), 0);  // the font pulls this pair together
  EXPECT_NEAR(measure_text(font(), "Level 12", 96), 2 * measure_text(font(), "Level 12", 48),
              1e-3f);
  // The widest line counts, and digits share one width so counters do not jitter.
  EXPECT_NEAR(measure_text(font(), "12\n123456\n1", 40), measure_text(font(), "123456", 40), 1e-3f);
  EXPECT_NEAR(measure_text(font(), "1111", 40), measure_text(font(), "8888", 40), 1e-3f);
  EXPECT_EQ(measure_text(font(), "", 40), 0);
}

TEST_F(TextLayoutTest, LinesAlignInTheirBoxAndTheBlockIsCentred) {
  const Rect box{{100, 200}, {500, 300}};
  const float width = measure_text(font(), "Hi", 40);
  struct Case {
    TextAlign align;
    float pen;  // where the first glyph's pen starts
  };
  for (Case c : {Case{TextAlign::left, 100}, Case{TextAlign::center, 300 - width / 2},
                 Case{TextAlign::right, 500 - width}}) {
    SCOPED_TRACE(static_cast<int>(c.align));
    const auto quads = lay("Hi", 40, c.align, box);
    ASSERT_EQ(quads.size(), 2u);
    const float k = 40 / FontAtlas::kBakeSize;
    EXPECT_NEAR(quads[0].min.x, c.pen + font().glyph('H').box_min.x * k, 1e-3f);
    // The line's ascent-to-descent band sits centred on the box.
    const float baseline = quads[0].min.y - font().glyph('H').box_min.y * k;
    const float top = baseline + font().ascent() * k, bottom = baseline + font().descent() * k;
    EXPECT_NEAR((top + bottom) / 2, 250, 1e-3f);
  }
}

TEST_F(TextLayoutTest, SpacesAdvanceWithoutQuadsAndLinesStepDown) {
  const auto one = lay("A B", 50, TextAlign::left, Rect{});
  ASSERT_EQ(one.size(), 2u);
  const float k = 50 / FontAtlas::kBakeSize;
  const float gap = one[1].min.x - one[0].min.x;
  EXPECT_NEAR(gap,
              (font().glyph('A').advance + font().glyph(' ').advance) * k +
                  (font().glyph('B').box_min.x - font().glyph('A').box_min.x) * k +
                  (font().kerning('A', ' ') + font().kerning(' ', 'B')) * k,
              1e-3f);

  const auto two = lay("A\nA", 50, TextAlign::center, Rect{});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[0].min.x, two[1].min.x, 1e-3f);
  EXPECT_NEAR(two[0].min.y - two[1].min.y,
              (font().ascent() - font().descent() + font().line_gap()) * k, 1e-3f);
  // The two-line block, first ascent to last descent, is centred on the point too.
  const float a_bottom = font().glyph('A').box_min.y * k;
  const float top = two[0].min.y - a_bottom + font().ascent() * k;
  const float bottom = two[1].min.y - a_bottom + font().descent() * k;
  EXPECT_NEAR(top + bottom, 0, 1e-3f);
  EXPECT_NEAR(top - bottom, text_block_height(font(), "A\nA", 50), 1e-3f);
}

TEST_F(TextLayoutTest, Utf8DecodesAndBadBytesDoNotDerail) {
  struct Case {
    std::string_view text;
    std::vector<char32_t> codepoints;
  };
  const Case cases[] = {
      {"x\xC3\x97"
       "2",
       {U'x', 0x00D7, U'2'}},
      {"\xE2\x80\xA6", {0x2026}},
      {"\xF0\x9F\x98\x80!", {0x1F600, U'!'}},
      {"a\xFF"
       "b",
       {U'a', 0xFFFD, U'b'}},
      {"\xE2\x80", {0xFFFD, 0xFFFD}},  // cut short at the end
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    for (size_t i = 0; i < c.text.size();)
      got.push_back(next_codepoint(c.text, i));
    EXPECT_EQ(got, c.codepoints);
  }
  // The emoji shows as '?', the multiply sign as itself.
  const auto quads = lay("\xC3\x97\xF0\x9F\x98\x80", 40, TextAlign::left, Rect{});
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].uv_min, font().glyph(0x00D7).uv_min);
  EXPECT_EQ(quads[1].uv_min, font().glyph('?').uv_min);
}

}  // namespace
}  // namespace tr
