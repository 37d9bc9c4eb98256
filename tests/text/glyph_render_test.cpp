// Characters as drawn through FreeType: formats, shadow, surfaces and golden pictures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "graphics/surface.h"
#include "support/sjis.h"
#include "text/text_renderer.h"
#include "text_fixture.h"

namespace lv::text {
namespace {

using lv::test::sjis;

// Background for the opaque variants of the golden pictures.
constexpr uint32_t kOpaqueBackground = 0xFF305080;

// Starts inverted (huge left and top, -1 right and bottom), so the first inked pixel sets all four
// edges. A right edge still at -1 means nothing differed from the background.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Scans every pixel and widens the box around each one that differs from the background; the
// result is the bounding box of the ink.
Box ink_box(const graphics::Surface& s, uint32_t background) {
    Box b;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.row(y)[x] != background) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

class GlyphRender : public ::testing::Test {
  protected:
    void SetUp() override { testing::define_game_slots(r); }
    TextRenderer r;
};

// For each format, every pixel's alpha must be one of coverage_alpha(format, v) for v from 0 up to
// coverage_levels(format) inclusive. Full alpha 255 must appear somewhere.
TEST_F(GlyphRender, AlphaValuesComeFromTheFormatsLevels) {
    const std::string text = sjis("あ永g");
    for (int format : {kGray2Bitmap, kGray4Bitmap, kGray8Bitmap, kGlyphBitmap}) {
        graphics::Surface s(120, 40);
        r.set_target(&s);
        r.set_glyph_format(format);
        r.draw_text(0, 0, 120, 40, text);
        std::set<uint32_t> allowed, seen;
        for (int v = 0; v <= coverage_levels(format); ++v)
            allowed.insert(coverage_alpha(format, v));
        // 120 × 40 covers the whole surface.
        for (int i = 0; i < 120 * 40; ++i) {
            const uint32_t p = s.pixels()[i];
            seen.insert(p >> 24);
            ASSERT_TRUE(allowed.count(p >> 24)) << format << ": alpha " << (p >> 24);
            // White text on transparent black: the colour is the text colour where inked.
            if (p >> 24) {
                ASSERT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << format;
            }
        }
        EXPECT_TRUE(seen.count(255)) << format;
        // Anti-aliased formats produce partial coverage; the monochrome one never does.
        EXPECT_EQ(seen.size() > 2, format != kGlyphBitmap) << format;
    }
}

TEST_F(GlyphRender, ShadowAddsTwoPixelsRightAndBelow) {
    for (int format : {kGlyphBitmap, kGray8Bitmap}) {
        r.set_glyph_format(format);
        graphics::Surface plain(60, 40), shadowed(60, 40);
        plain.create(60, 40);
        r.set_shadow(false);
        // draw_glyph writes straight into the given pixel buffer, with its width and height,
        // rather than through set_target.
        r.draw_glyph(10, 5, 0x82A0, plain.pixels(), 60, 40);
        r.set_shadow(true);
        r.draw_glyph(10, 5, 0x82A0, shadowed.pixels(), 60, 40);
        // Background 0: both surfaces start with zero pixels, so any non-zero pixel is ink.
        const Box a = ink_box(plain, 0), b = ink_box(shadowed, 0);
        // Guards against an empty glyph, for which the box comparisons below would prove nothing.
        ASSERT_GE(a.right, 0);
        EXPECT_EQ(b.left, a.left) << format;
        EXPECT_EQ(b.top, a.top) << format;
        EXPECT_EQ(b.right, a.right + 2) << format;
        EXPECT_EQ(b.bottom, a.bottom + 2) << format;
        // The character is drawn over its shadow: its own opaque pixels stay white.
        for (int i = 0; i < 60 * 40; ++i)
            if (plain.pixels()[i] == 0xFFFFFFFF) {
                ASSERT_EQ(shadowed.pixels()[i], 0xFFFFFFFFu);
            }
    }
}

// For every slot, a glyph drawn at y = 10 must stay within its cell, from 10 down to 10 + height.
// The baseline is 10 + ascent: 'H' must end above it and 'g' must reach it or below.
TEST_F(GlyphRender, GlyphsSitOnTheBaselineInsideTheirCells) {
    for (int id = 0; id < 6; ++id) {
        r.select_font(id);
        const TextMetrics tm = r.text_metrics();
        const int baseline = 10 + tm.ascent;
        for (uint32_t code : {uint32_t{'H'}, uint32_t{'g'}, uint32_t{0x82A0}, uint32_t{0x8175}}) {
            graphics::Surface s(100, 100);
            r.draw_glyph(5, 10, code, s.pixels(), 100, 100);
            const Box b = ink_box(s, 0);
            ASSERT_GE(b.right, 0) << id << " " << code;
            EXPECT_GE(b.top, 10) << id << " " << code;
            EXPECT_LT(b.bottom, 10 + tm.height) << id << " " << code;
            if (code == 'H') {
                EXPECT_LT(b.bottom, baseline) << id;  // stands on the baseline
            } else if (code == 'g') {
                EXPECT_GE(b.bottom, baseline) << id;  // descends below it
            }
        }
    }
}

// Four glyph formats × shadow × background give 16 goldens, named for example
// message_aa2_shadow_opaque. A message that fits entirely returns its byte length plus one.
TEST_F(GlyphRender, MessageGoldens) {
    // A two-line message with kanji, kana, punctuation, an ideographic space and ASCII.
    const std::string text = sjis("「今日は、いい天気ですね。」\n漢字とかなの表示　Text 123");
    for (int position = 0; position < 4; ++position) {
        for (bool shadow : {false, true}) {
            for (bool opaque : {true, false}) {
                graphics::Surface s(360, 80);
                // Transparent variants keep the surface as constructed.
                if (opaque) std::fill(s.pixels(), s.pixels() + 360 * 80, kOpaqueBackground);
                r.set_target(&s);
                r.set_glyph_format(glyph_format_for_position(position));
                r.set_shadow(shadow);
                EXPECT_EQ(r.draw_text(8, 8, 344, 64, text), text.size() + 1);
                const std::string name = "message_aa" + std::to_string(position) +
                                         (shadow ? "_shadow" : "_plain") +
                                         (opaque ? "_opaque" : "_transparent");
                EXPECT_TRUE(testing::matches_golden(s, name));
            }
        }
    }
}

}  // namespace
}  // namespace lv::text
