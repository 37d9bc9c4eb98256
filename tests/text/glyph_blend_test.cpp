// Coverage levels, their alpha values and how a glyph is blended into pixels.
#include <gtest/gtest.h>

#include <vector>

#include "text/glyph_blender.h"
#include "text/glyph_format.h"

namespace lv::text {
namespace {

TEST(GlyphFormat, CoverageLevelsMapToAlpha) {
    struct Case {
        int format;
        int level;
        uint32_t alpha;
    };
    // For gray 8 the cases fit 4 × level + 3, clamped to 255, with level 0 staying 0: level 2
    // gives 11, and 64 clamps from 259. Gray 4 fits 16 × level + 15 and gray 2 fits 64 × level +
    // 63. A mono level 1 is fully opaque, and format 3 maps to 0.
    const Case cases[] = {
        {kGray8Bitmap, 0, 0},
        {kGray8Bitmap, 1, 7},
        {kGray8Bitmap, 2, 11},
        {kGray8Bitmap, 62, 251},
        {kGray8Bitmap, 63, 255},
        {kGray8Bitmap, 64, 255},
        {kGray4Bitmap, 1, 31},
        {kGray4Bitmap, 14, 239},
        {kGray4Bitmap, 15, 255},
        {kGray4Bitmap, 16, 255},
        {kGray2Bitmap, 1, 127},
        {kGray2Bitmap, 2, 191},
        {kGray2Bitmap, 3, 255},
        {kGray2Bitmap, 4, 255},
        {kGlyphBitmap, 1, 255},
        {kGlyphBitmap, 0, 0},
        {3, 1, 0},  // not a format
    };
    for (const auto& c : cases)
        EXPECT_EQ(coverage_alpha(c.format, c.level), c.alpha) << c.format << " level " << c.level;
}

TEST(GlyphFormat, FreetypeCoverageIsQuantisedToTheLevels) {
    struct Case {
        int format;
        uint8_t coverage;
        uint8_t level;
    };
    // The levels fit rounding coverage × levels / 256 to the nearest, halves up: gray 8 coverage
    // 254 gives 63.5 and so 64, coverage 2 gives 0.5 and so 1, and mono 128 gives 1.
    const Case cases[] = {
        {kGray8Bitmap, 0, 0},    {kGray8Bitmap, 1, 0},    {kGray8Bitmap, 2, 1},
        {kGray8Bitmap, 128, 32}, {kGray8Bitmap, 253, 63}, {kGray8Bitmap, 254, 64},
        {kGray8Bitmap, 255, 64}, {kGray4Bitmap, 8, 1},    {kGray4Bitmap, 7, 0},
        {kGray4Bitmap, 255, 16}, {kGray2Bitmap, 31, 0},   {kGray2Bitmap, 32, 1},
        {kGray2Bitmap, 255, 4},  {kGlyphBitmap, 127, 0},  {kGlyphBitmap, 128, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quantise_coverage(c.format, c.coverage), c.level)
            << c.format << " coverage " << int(c.coverage);
}

TEST(GlyphFormat, SettingPositionsPickTheFormats) {
    EXPECT_EQ(glyph_format_for_position(0), kGlyphBitmap);
    EXPECT_EQ(glyph_format_for_position(1), kGray2Bitmap);
    EXPECT_EQ(glyph_format_for_position(2), kGray4Bitmap);
    EXPECT_EQ(glyph_format_for_position(3), kGray8Bitmap);
    for (int position = 0; position < 4; ++position)
        EXPECT_EQ(position_for_glyph_format(glyph_format_for_position(position)), position);
    // A level the renderer does not take shows as the gray 8 it keeps.
    for (int bad : {0, 2, 3, 7, -1}) EXPECT_EQ(position_for_glyph_format(bad), 3) << bad;
}

// A one-row glyph of the given levels whose black box starts at the cell's corner.
GlyphBitmap row_glyph(std::vector<uint8_t> levels, int ascent) {
    // Rows start at y + ascent − origin_y, so an origin_y equal to the ascent lands the row on y
    // itself.
    GlyphBitmap g;
    g.metrics.black_box_x = static_cast<int>(levels.size());
    g.metrics.black_box_y = 1;
    g.metrics.origin_y = ascent;
    g.levels = std::move(levels);
    return g;
}

TEST(GlyphBlender, BlendsByTheRulesForOpaqueAndTransparentPixels) {
    // The colour holds blue, green and red from the high byte down, while pixels are 0xAARRGGBB,
    // so a full blend comes out as 0xFF996633.
    constexpr uint32_t kColor = 0x00336699;  // red 0x99, green 0x66, blue 0x33
    struct Case {
        const char* name;
        uint32_t before;
        uint8_t level;
        uint32_t after;
    };
    // The cases fit these rules. The new alpha is the larger of the old alpha and the level's
    // alpha f. Each channel becomes (c × f + old × (255 − f)) / 256. A transparent pixel, or an f
    // of 255, takes the colour outright: level 32 gives f = 131 = 0x83 with 0x996633.
    const Case cases[] = {
        {"zero leaves the pixel", 0x80102030, 0, 0x80102030},
        {"maximum is opaque", 0x00000000, 64, 0xFF996633},
        {"63 is opaque too", 0x40102030, 63, 0xFF996633},
        // f = 7 on an opaque pixel: (c * 7 + old * 248) / 256 per channel.
        {"partial on opaque", 0xFF204060, 1,
         0xFF000000u | ((0x99 * 7 + 0x20 * 248) / 256) << 16 |
             ((0x66 * 7 + 0x40 * 248) / 256) << 8 | ((0x33 * 7 + 0x60 * 248) / 256)},
        {"partial on transparent sets the colour", 0x00204060, 32, 0x83996633},
        {"partial keeps a larger alpha", 0x90000000, 1,
         0x90000000u | ((0x99 * 7) / 256) << 16 | ((0x66 * 7) / 256) << 8 | ((0x33 * 7) / 256)},
    };
    for (const auto& c : cases) {
        uint32_t pixel = c.before;
        // After the format come x, y, the ascent, the colour, then the pixels with the picture's
        // width and height. An ascent of 5 with origin_y 5 lands the row on pixel 0.
        blend_glyph(row_glyph({c.level}, 5), kGray8Bitmap, 0, 0, 5, kColor, &pixel, 1, 1);
        EXPECT_EQ(pixel, c.after) << c.name;
    }
}

TEST(GlyphBlender, SameGlyphTwiceKeepsTheLargerAlpha) {
    uint32_t pixel = 0;
    const GlyphBitmap g = row_glyph({20}, 0);
    blend_glyph(g, kGray8Bitmap, 0, 0, 0, 0xFFFFFF, &pixel, 1, 1);
    EXPECT_EQ(pixel, 0x53FFFFFFu);  // 20 × 4 + 3 = 83
    // The second pass blends white over white at the same alpha, and the larger of 83 and 83 is
    // still 83; only the alpha is checked.
    blend_glyph(g, kGray8Bitmap, 0, 0, 0, 0xFFFFFF, &pixel, 1, 1);
    EXPECT_EQ(pixel >> 24, 83u);
}

TEST(GlyphBlender, PlacesRowsByAscentAndOrigin) {
    // 2×2 glyph, origin (1, 3) with ascent 5: rows start at y + 5 - 3, columns at x + 1.
    GlyphBitmap g;
    g.metrics = {2, 2, 1, 3, 4};
    g.levels = {64, 0, 0, 64};
    std::vector<uint32_t> pixels(8 * 8, 0);
    blend_glyph(g, kGray8Bitmap, 2, 1, 5, 0xFFFFFF, pixels.data(), 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Row 0 starts at y + 5 − 3 = 3 and column 0 at x + 1 = 3, so the diagonal 64s land on
            // (3,3) and (4,4) as opaque white.
            const bool ink = (x == 3 && y == 3) || (x == 4 && y == 4);
            EXPECT_EQ(pixels[y * 8 + x], ink ? 0xFFFFFFFFu : 0u) << x << "," << y;
        }
}

TEST(GlyphBlender, NeverWritesOutsideThePicture) {
    // A 6×6 opaque glyph at every offset around a 4×4 picture inside a guarded buffer.
    GlyphBitmap g;
    g.metrics = {6, 6, 0, 0, 6};
    g.levels.assign(36, 64);
    constexpr int kGuard = 64;
    constexpr uint32_t kCanary = 0xDEADBEEF;
    for (int y = -7; y <= 5; ++y)
        for (int x = -7; x <= 5; ++x) {
            // 64 canaries on each side of the 16 pixels catch any write before or after the 4×4
            // picture.
            std::vector<uint32_t> buffer(kGuard + 16 + kGuard, kCanary);
            uint32_t* pixels = buffer.data() + kGuard;
            std::fill(pixels, pixels + 16, 0u);
            blend_glyph(g, kGray8Bitmap, x, y, 0, 0xFFFFFF, pixels, 4, 4);
            for (int i = 0; i < kGuard; ++i) {
                ASSERT_EQ(buffer[i], kCanary) << x << "," << y;
                ASSERT_EQ(buffer[kGuard + 16 + i], kCanary) << x << "," << y;
            }
            int inked = 0;
            for (int i = 0; i < 16; ++i) inked += pixels[i] != 0;
            // This is the visible overlap of the 6-wide glyph: at x = -3 it is min(3, 4) − max(-3,
            // 0) = 3 columns, and at x = 5 it clamps to 0.
            const int cols = std::max(0, std::min(x + 6, 4) - std::max(x, 0));
            const int rows = std::max(0, std::min(y + 6, 4) - std::max(y, 0));
            EXPECT_EQ(inked, cols * rows) << x << "," << y;
        }
}

TEST(GlyphBlender, EmptyOrShortGlyphsDrawNothing) {
    uint32_t pixel = 0x12345678;
    GlyphBitmap empty;
    blend_glyph(empty, kGray8Bitmap, 0, 0, 0, 0xFFFFFF, &pixel, 1, 1);
    GlyphBitmap short_levels;
    short_levels.metrics = {4, 4, 0, 0, 4};
    // This glyph has too few levels for its 4×4 box, so, like the glyph with no levels, it is left
    // undrawn and the pixel keeps its value.
    short_levels.levels = {64, 64};  // fewer than 16 levels
    blend_glyph(short_levels, kGray8Bitmap, 0, 0, 0, 0xFFFFFF, &pixel, 1, 1);
    EXPECT_EQ(pixel, 0x12345678u);
}

}  // namespace
}  // namespace lv::text
