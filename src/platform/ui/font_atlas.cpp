/*
 * Finds the UI font and turns it into one distance-field texture with metrics. Loading runs in a
 * fixed order: read the file, choose the codepoints, bake each glyph (on several threads where
 * possible), pack the bitmaps on shelves, then copy them into the texture and fill the lookup
 * tables. Lookups afterwards only read those tables, with ASCII found by index and the extra
 * symbols by a linear search.
 */
#include "platform/ui/font_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/core/log.h"

namespace tr {

namespace {

constexpr char32_t kFirstAscii = 32, kLastAscii = 126;
constexpr int kAsciiCount = kLastAscii - kFirstAscii + 1;
// Symbols beyond ASCII the HUD may show: multiply, bullets, ellipsis, degree, euro, copyright,
// arrows, star, check mark.
constexpr char32_t kExtras[] = {0x00D7, 0x00B7, 0x2022, 0x2026, 0x00B0, 0x20AC, 0x00A9,
                                0x2190, 0x2191, 0x2192, 0x2193, 0x2194, 0x2605, 0x2713};
constexpr int kAtlasWidth = 1024;
constexpr unsigned char kOnEdge = 128;

struct Baked {
  GlyphInfo info;
  int w = 0, h = 0;
  std::vector<std::uint8_t> bitmap;
  int x = 0, y = 0;
};

// Runs bake(0) ... bake(count - 1). A distance field is slow to compute (a third of the game's
// start-up with one thread), and each glyph's is its own, so they are shared out among threads
// where there are any; the atlas comes out the same either way.
void bake_all(size_t count, const std::function<void(size_t)>& bake) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  for (size_t i = 0; i < count; ++i)
    bake(i);
#else
  // hardware_concurrency() may return 0 when the number is unknown; the clamp then leaves one
  // thread, the caller's.
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic counter hands each index to exactly one thread, and a slow glyph does not hold up
    // the others.
    for (size_t i = next++; i < count; i = next++)
      bake(i);
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t)
    helpers.emplace_back(work);
  // The calling thread works too, which is why the helpers start at 1. Joining them before
  // returning keeps `next` and `bake` alive for as long as they are used.
  work();
  for (std::thread& h : helpers)
    h.join();
#endif
}

bool read_file(const std::filesystem::path& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file counts as unreadable.
  return !out.empty();
}

}  // namespace

FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& ttf, std::string& error) {
  // `font` keeps pointing into these bytes, so they must stay in place until the last stbtt call
  // below.
  std::vector<unsigned char> data;
  if (!read_file(ttf, data)) {
    error = ttf.string() + ": cannot read the font file";
    return nullptr;
  }
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = ttf.string() + ": not a TrueType font";
    return nullptr;
  }
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  const float scale = stbtt_ScaleForMappingEmToPixels(&font, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  atlas->ascent_ = ascent * scale;
  atlas->descent_ = descent * scale;
  atlas->line_gap_ = gap * scale;

  std::vector<char32_t> codepoints;
  // ASCII goes in first and without a check for missing glyphs, because ascii_ is indexed by
  // codepoint minus 32 and a gap would shift what follows. Extras the font lacks are left out, so
  // glyph() answers with '?' for them.
  for (char32_t c = kFirstAscii; c <= kLastAscii; ++c)
    codepoints.push_back(c);
  for (char32_t c : kExtras)
    if (stbtt_FindGlyphIndex(&font, static_cast<int>(c)) != 0) codepoints.push_back(c);
  if (stbtt_FindGlyphIndex(&font, '?') == 0) {
    error = ttf.string() + ": the font has no '?' glyph to stand in for missing ones";
    return nullptr;
  }

  // Sized before the threads start: each bake writes only its own element, and the pointers in
  // `order` stay valid.
  std::vector<Baked> baked(codepoints.size());
  auto bake = [&](size_t i) {
    Baked& b = baked[i];
    const int cp = static_cast<int>(codepoints[i]);
    b.info.codepoint = codepoints[i];
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, cp, &advance, &bearing);
    b.info.advance = advance * scale;
    int xoff = 0, yoff = 0;
    // The field changes by 128 / 8 = 16 levels per pixel, so it reaches 0 at the padding's outer
    // border.
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&font, scale, cp, kPadding, kOnEdge,
                              static_cast<float>(kOnEdge) / kPadding, &b.w, &b.h, &xoff, &yoff);
    if (!sdf) return;  // blank glyphs (space) only advance
    b.bitmap.assign(sdf, sdf + b.w * b.h);
    stbtt_FreeSDF(sdf, nullptr);
    // stb measures yoff downwards from the baseline to the bitmap's top, so the signs flip here:
    // yoff -40 with h 50 gives a box from -10 to 40.
    b.info.box_min = Vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + b.h)));
    b.info.box_max = Vec2(static_cast<float>(xoff + b.w), static_cast<float>(-yoff));
  };
  bake_all(baked.size(), bake);

  // Shelf packing, tallest first, one empty texel between glyphs so filtering never bleeds.
  std::vector<Baked*> order;
  for (Baked& b : baked)
    if (!b.bitmap.empty()) order.push_back(&b);
  // Stable, so glyphs of equal height keep their codepoint order and the layout is the same on
  // each run.
  std::stable_sort(order.begin(), order.end(), [](Baked* a, Baked* b) { return a->h > b->h; });
  int x = 1, y = 1, shelf = 0;
  for (Baked* b : order) {
    // Starts a new shelf when the glyph and its empty texel no longer fit. The old shelf's height
    // is that of its tallest glyph.
    if (x + b->w + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    b->x = x;
    b->y = y;
    x += b->w + 1;
    shelf = std::max(shelf, b->h);
  }
  atlas->width_ = kAtlasWidth;
  // Adds the last shelf and a border texel, then rounds up to a multiple of 4: y 100 and shelf 50
  // make 151, which becomes 152.
  atlas->height_ = (y + shelf + 1 + 3) / 4 * 4;
  atlas->pixels_.assign(static_cast<size_t>(atlas->width_) * atlas->height_, 0);
  const Vec2 texel(1.0f / atlas->width_, 1.0f / atlas->height_);
  for (Baked* b : order) {
    for (int row = 0; row < b->h; ++row)
      std::copy_n(&b->bitmap[static_cast<size_t>(row) * b->w], b->w,
                  &atlas->pixels_[static_cast<size_t>(b->y + row) * atlas->width_ + b->x]);
    b->info.uv_min = Vec2(static_cast<float>(b->x), static_cast<float>(b->y)) * texel;
    b->info.uv_max = Vec2(static_cast<float>(b->x + b->w), static_cast<float>(b->y + b->h)) * texel;
  }

  // Relies on the order of `codepoints`: the first 95 entries are ASCII, the rest extras.
  for (size_t i = 0; i < baked.size(); ++i)
    (i < kAsciiCount ? atlas->ascii_ : atlas->extras_).push_back(baked[i].info);
  // One entry per pair, 95 x 95. 'A' before 'V' is at 33 * 95 + 54 = 3189; kerning() uses the same
  // formula.
  atlas->kerning_.assign(kAsciiCount * kAsciiCount, 0);
  for (int l = 0; l < kAsciiCount; ++l)
    for (int r = 0; r < kAsciiCount; ++r)
      atlas->kerning_[l * kAsciiCount + r] =
          stbtt_GetCodepointKernAdvance(&font, l + kFirstAscii, r + kFirstAscii) * scale;
  return atlas;
}

bool FontAtlas::has_glyph(char32_t c) const {
  if (c >= kFirstAscii && c <= kLastAscii) return true;
  return std::any_of(extras_.begin(), extras_.end(),
                     [c](const GlyphInfo& g) { return g.codepoint == c; });
}

const GlyphInfo& FontAtlas::glyph(char32_t c) const {
  if (c >= kFirstAscii && c <= kLastAscii) return ascii_[c - kFirstAscii];
  for (const GlyphInfo& g : extras_)
    if (g.codepoint == c) return g;
  // load() fails for a font without '?', so this entry holds a real glyph.
  return ascii_['?' - kFirstAscii];
}

float FontAtlas::kerning(char32_t l, char32_t r) const {
  if (l < kFirstAscii || l > kLastAscii || r < kFirstAscii || r > kLastAscii) return 0;
  return kerning_[(l - kFirstAscii) * kAsciiCount + (r - kFirstAscii)];
}

std::filesystem::path find_ui_font(const std::filesystem::path& assets_dir, std::string& tried) {
  std::vector<std::filesystem::path> places;
  if (const char* env = std::getenv("TRESSRUN_FONT"); env && *env) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(env, ec))
      log_warning(std::string("TRESSRUN_FONT: no font file at ") + env + "; looking elsewhere");
    // Added even after the warning, so that a wrong path still shows up in `tried`.
    places.emplace_back(env);
  }
  if (!assets_dir.empty()) places.push_back(assets_dir / "fonts" / "DejaVuSans-Bold.ttf");
  places.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  tried.clear();
  for (const auto& p : places) {
    std::error_code ec;
    // The error_code overload does not throw: a place that cannot be examined counts as having no
    // font.
    if (std::filesystem::is_regular_file(p, ec)) return p;
    tried += (tried.empty() ? "" : ", ") + p.string();
  }
  return {};
}

}  // namespace tr
