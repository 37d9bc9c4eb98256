// The glyph cache: bounded, least recently used first out, invisible in the output.
#include "text/glyph_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/surface.h"
#include "support/sjis.h"
#include "text/text_renderer.h"
#include "text_fixture.h"

namespace lv::text {
namespace {

// Builds a glyph that differs from others only by its advance, so a later lookup shows which
// inserted value it returned.
GlyphBitmap glyph_with_advance(int advance) {
    GlyphBitmap g;
    g.metrics.cell_inc_x = advance;
    return g;
}

// With room for two entries, a and b fill the cache. Looking up a makes b the least recently used,
// so inserting c evicts b and keeps a and c. Re-inserting c then swaps in the newer value in
// place.
TEST(GlyphCache, DropsTheLeastRecentlyUsedEntry) {
    GlyphCache cache(2);
    const GlyphKey a{1, 23, 6, 0x82A0}, b{1, 23, 6, 0x82A2}, c{1, 23, 6, 0x82A4};
    cache.insert(a, glyph_with_advance(1));
    cache.insert(b, glyph_with_advance(2));
    // The lookup itself refreshes recency; without it, a would be the entry dropped when c
    // arrives.
    ASSERT_NE(cache.find(a), nullptr);  // a is now the most recent
    cache.insert(c, glyph_with_advance(3));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find(b), nullptr);
    ASSERT_NE(cache.find(a), nullptr);
    EXPECT_EQ(cache.find(a)->metrics.cell_inc_x, 1);
    EXPECT_EQ(cache.find(c)->metrics.cell_inc_x, 3);
    cache.insert(c, glyph_with_advance(4));  // replacing does not grow
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find(c)->metrics.cell_inc_x, 4);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

// A key matches only when all four fields match: each key in others differs from base in exactly
// one field, and every one must miss.
TEST(GlyphCache, KeysDifferInEveryField) {
    GlyphCache cache;
    const GlyphKey base{1, 23, 6, 0x82A0};
    const GlyphKey others[] = {
        {2, 23, 6, 0x82A0}, {1, 17, 6, 0x82A0}, {1, 23, 5, 0x82A0}, {1, 23, 6, 0x82A2}};
    cache.insert(base, glyph_with_advance(9));
    for (const GlyphKey& k : others) EXPECT_EQ(cache.find(k), nullptr);
}

// Everything the renderer can vary, drawn into one surface.
std::vector<uint32_t> render_everything(TextRenderer& r, int height_base) {
    // One surface is filled with an opaque colour and one is left as constructed, so the renderer
    // draws both over ink and over an untouched background.
    graphics::Surface s(640, 480);
    std::fill(s.pixels(), s.pixels() + 640 * 480, 0xFF203040);
    graphics::Surface clear(640, 200);
    const std::string message = lv::test::sjis(
        "吾輩は猫である。名前はまだ無い。\nどこで生れたか"
        "とんと見当がつかぬ。ABC xyz 012");
    const std::string name = lv::test::sjis("名前");
    int y = 0;
    // Six slots × four formats × two shadow settings give 48 passes. y grows by 17 each pass and
    // is wrapped by % 400 and % 150, so later draws land over earlier ones.
    for (int id = 0; id < 6; ++id) {
        r.select_font(id);
        for (int format : {kGlyphBitmap, kGray2Bitmap, kGray4Bitmap, kGray8Bitmap}) {
            r.set_glyph_format(format);
            for (bool shadow : {false, true}) {
                r.set_shadow(shadow);
                r.set_target(&s);
                r.draw_text(0, (y % 400) + height_base, 640, 80, message);
                r.draw_text_upto(300, (y % 400) + 20, 300, 60, message, 12, false);
                r.draw_text_spread(0, (y % 400) + 40, 200, 30, name);
                r.set_target(&clear);
                r.draw_text(0, y % 150, 640, 60, message);
                y += 17;
            }
        }
    }
    // Both surfaces are joined into one vector, so a single comparison covers every pixel of both.
    std::vector<uint32_t> out(s.pixels(), s.pixels() + 640 * 480);
    out.insert(out.end(), clear.pixels(), clear.pixels() + 640 * 200);
    return out;
}

// Both renderers draw the same scene. The cached one must fill its cache, and a second cached pass
// must reproduce the first pass pixel for pixel. The uncached renderer must match as well and keep
// its cache empty throughout.
TEST(GlyphCache, OutputIsIdenticalWithAndWithoutIt) {
    TextRenderer cached, fresh;
    testing::define_game_slots(cached);
    testing::define_game_slots(fresh);
    fresh.set_cache_enabled(false);
    ASSERT_TRUE(cached.cache_enabled());  // on by default
    const auto first = render_everything(cached, 0);
    EXPECT_GT(cached.glyph_cache_size(), 0u);
    EXPECT_EQ(fresh.glyph_cache_size(), 0u);
    // A second pass draws from the filled cache.
    EXPECT_EQ(render_everything(cached, 0), first);
    EXPECT_EQ(render_everything(fresh, 0), first);
    EXPECT_EQ(fresh.glyph_cache_size(), 0u);
}

// Slot 0 is redefined at height 23 with another face. If the cache key ignored the face, b would
// repeat a's glyph. Instead b must differ from a and equal c, which an uncached renderer drew with
// the new face.
TEST(GlyphCache, RedefinedSlotDoesNotReuseTheOldGlyphs) {
    TextRenderer r;
    graphics::Surface a(100, 60), b(100, 60), c(100, 60);
    const std::string text = lv::test::sjis("永");
    r.define_font(23, lv::test::sjis("ＭＳ ゴシック"), 0, 0);
    r.set_target(&a);
    r.draw_text(0, 0, 100, 60, text);
    r.define_font(23, lv::test::sjis("ＭＳ 明朝"), 0, 0);  // same id and height, other face
    r.set_target(&b);
    r.draw_text(0, 0, 100, 60, text);
    TextRenderer fresh;
    fresh.set_cache_enabled(false);
    fresh.define_font(23, lv::test::sjis("ＭＳ 明朝"), 0, 0);
    fresh.set_target(&c);
    fresh.draw_text(0, 0, 100, 60, text);
    // 6000 is 100 × 60, the whole of each surface.
    EXPECT_NE(std::vector<uint32_t>(a.pixels(), a.pixels() + 6000),
              std::vector<uint32_t>(b.pixels(), b.pixels() + 6000));
    EXPECT_EQ(std::vector<uint32_t>(b.pixels(), b.pixels() + 6000),
              std::vector<uint32_t>(c.pixels(), c.pixels() + 6000));
}

}  // namespace
}  // namespace lv::text
