// Every pixel rule against values worked out by hand (all divisions are >> 8).
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/frame_blend.h"
#include "graphics/picture.h"
#include "graphics/surface.h"

namespace lv::graphics {
namespace {

// One pixel drawn onto one pixel through a 1x1 picture.
uint32_t draw_one(uint32_t src, uint32_t dst, bool alpha, int fade = -1) {
    // The picture is never moved, so the test relies on its one pixel landing on the surface's one
    // pixel; a fade of 0 or more picks draw_faded at that level, otherwise draw with the alpha
    // flag.
    Picture p;
    p.resize(1, 1);
    p.pixels()[0] = src;
    Surface s(1, 1);
    s.pixels()[0] = dst;
    if (fade >= 0)
        p.draw_faded(s, fade);
    else
        p.draw(s, alpha);
    return s.pixels()[0];
}

// One alpha-blended draw: a source pixel over a destination pixel, all in 0xAARRGGBB.
struct OverCase {
    const char* what;
    uint32_t src, dst, expected;
};

// The worked rows show the rule: source weight is its alpha, destination weight is 255 minus it,
// and the result alpha is the larger of the two. A destination of alpha 0 takes the source
// unchanged, so colour is not darkened onto an empty pixel.
TEST(BlendRules, AlphaOver) {
    const OverCase cases[] = {
        {"opaque source replaces", 0xFF102030, 0xFFA0B0C0, 0xFF102030},
        {"transparent source keeps", 0x00102030, 0xFFA0B0C0, 0xFFA0B0C0},
        // r: (127*0 + 128*255) >> 8 = 127; b: (127*255 + 128*0) >> 8 = 126
        {"half red over opaque blue", 0x80FF0000, 0xFF0000FF, 0xFF7F007E},
        {"partial onto transparent copies unchanged", 0x80FF4020, 0x00000000, 0x80FF4020},
        {"partial onto transparent keeps its colour", 0x40102030, 0x00FFFFFF, 0x40102030},
        // alpha max(64, 128); g: (127*100 + 128*200) >> 8 = 149
        {"alpha becomes the larger", 0x8000C800, 0x40006400, 0x80009500},
        // alpha max(200, 1); channels (254*d + 1*s) >> 8: 254*200 >> 8 = 198
        {"alpha 1 still darkens by the shift", 0x01000000, 0xC8C8C8C8, 0xC8C6C6C6},
    };
    for (const auto& c : cases) EXPECT_EQ(draw_one(c.src, c.dst, true), c.expected) << c.what;
    // Without alpha the source is copied whole, alpha byte included, so a transparent pixel
    // overwrites an opaque one.
    EXPECT_EQ(draw_one(0x00102030, 0xFFA0B0C0, false), 0x00102030u) << "opaque copy takes alpha";
}

// k is the opacity level passed to draw_faded.
struct FadeCase {
    const char* what;
    uint32_t src, dst;
    int k;
    uint32_t expected;
};

// The weight is the source alpha scaled by the level, m = (alpha * k) >> 8, and the destination
// keeps 255 - m. Alpha 0 is skipped outright, but alpha 1 gives m = 0 and still costs one step
// through the shift. An opaque source makes the result opaque, a partial one keeps the destination
// alpha.
TEST(BlendRules, OpacityBlend) {
    const FadeCase cases[] = {
        {"level 0 draws nothing", 0xFFFFFFFF, 0x12345678, 0, 0x12345678},
        // (0*127 + 255*128) >> 8 = 127, alpha 255
        {"opaque white over black at 128", 0xFFFFFFFF, 0xFF000000, 128, 0xFF7F7F7F},
        {"opaque at 255 is exact but for the shift", 0xFFFFFFFF, 0x00000000, 255, 0xFFFEFEFE},
        {"opaque source makes the pixel opaque", 0xFF000000, 0x10FFFFFF, 255, 0xFF000000},
        // m = (128*128) >> 8 = 64; (255*64) >> 8 = 63; alpha kept
        {"partial alpha scales the level", 0x80FFFFFF, 0x40000000, 128, 0x403F3F3F},
        {"transparent source unchanged", 0x00FFFFFF, 0xFF808080, 255, 0xFF808080},
        // m = (1*255) >> 8 = 0: (128*255) >> 8 = 127
        {"weight 0 still darkens", 0x01FFFFFF, 0xFF808080, 255, 0xFF7F7F7F},
        {"levels above 255 count as 255", 0xFFFFFFFF, 0x00000000, 999, 0xFFFEFEFE},
    };
    // Passing c.k routes every case through draw_faded; the alpha flag is not used there.
    for (const auto& c : cases) EXPECT_EQ(draw_one(c.src, c.dst, false, c.k), c.expected) << c.what;
}

// in_place is the result of Surface::tint, which keeps alpha; copied is the result of
// tinted_copy_region_to, which the rows expect opaque.
struct TintCase {
    const char* what;
    uint32_t px;
    uint8_t r, g, b;
    int k;
    uint32_t in_place, copied;
};

// Each channel moves toward its target as (c * (255 - k) + target * k) >> 8, so k 0 still loses
// one step: 200 becomes 199.
TEST(BlendRules, TintInPlaceAndTintedCopy) {
    const TintCase cases[] = {
        // 200*255 >> 8 = 199: k = 0 still darkens by one step
        {"k 0 darkens by one", 0x80C8C8C8, 0, 0, 0, 0, 0x80C7C7C7, 0xFFC7C7C7},
        // (0*0 + 255*255) >> 8 = 254
        {"k 255 toward white", 0x00000000, 255, 255, 255, 255, 0x00FEFEFE, 0xFFFEFEFE},
        // r: (100*127 + 255*128) >> 8 = 177; g: (100*127) >> 8 = 49; b: (100*127+64*128)>>8 = 81
        {"per-channel targets", 0x40646464, 255, 0, 64, 128, 0x40B13151, 0xFFB13151},
    };
    for (const auto& c : cases) {
        Surface s(2, 1);
        // Two pixels, but only the first is inside the tinted 1x1 rectangle.
        s.pixels()[0] = s.pixels()[1] = c.px;
        s.tint(0, 0, 1, 1, c.r, c.g, c.b, c.k);
        EXPECT_EQ(s.pixels()[0], c.in_place) << c.what;
        EXPECT_EQ(s.pixels()[1], c.px) << c.what << ": outside the rectangle";

        Surface src(1, 1), dst(1, 1);
        src.pixels()[0] = c.px;
        // The copy takes the target as one packed 0x00RRGGBB value, while tint takes the three
        // bytes apart.
        const uint32_t colour = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
        src.tinted_copy_region_to(0, 0, 1, 1, dst, 0, 0, colour, c.k);
        EXPECT_EQ(dst.pixels()[0], c.copied) << c.what;
    }
}

// Tinting to black at 255 gives (c * 0 + 0 * 255) >> 8 = 0 exactly, so any pixel touched turns
// 0xFF000000 and any pixel missed stays 100 (0x64).
TEST(BlendRules, TintRectangleIsCutToTheSurface) {
    Surface s(4, 4);
    s.fill(100, 100, 100, 255);
    s.tint(-2, 2, 4, 10, 0, 0, 0, 255);  // becomes columns 0..1, rows 2..3
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x < 2 && y >= 2;
            EXPECT_EQ(s.at(x, y), inside ? 0xFF000000u : 0xFF646464u) << x << "," << y;
        }
    // Both calls must change nothing: one starts at the surface width, the other is 0 wide.
    s.tint(4, 0, 5, 5, 255, 255, 255, 255);  // x at the width: nothing
    s.tint(0, 0, 0, 5, 255, 255, 255, 255);  // empty: nothing
    EXPECT_EQ(s.at(3, 0), 0xFF646464u);
}

// fill takes r, g, b, a and stores 0xAARRGGBB, on Surface and Picture alike.
TEST(BlendRules, FillPacksTheColour) {
    Surface s(3, 2);
    s.fill(0x12, 0x34, 0x56, 0x78);
    for (size_t i = 0; i < s.pixel_count(); ++i) EXPECT_EQ(s.pixels()[i], 0x78123456u);
    Picture p;
    p.resize(2, 2);
    p.fill(1, 2, 3, 4);
    EXPECT_EQ(p.at(1, 1), 0x04010203u);
}

// byte_weighting picks between mixing all four bytes and mixing only the colour channels.
struct CrossfadeCase {
    const char* what;
    uint32_t new_px, old_px;
    int k;
    bool byte_weighting;
    uint32_t expected;
};

// Byte weighting uses weights k and 256 - k on every byte, so 0 and 256 reproduce the old and new
// frames exactly. Channel weighting uses k and 255 - k, always writes alpha 255, and loses one
// step at both ends.
TEST(BlendRules, Crossfade) {
    const CrossfadeCase cases[] = {
        {"byte weighting at 0 is exactly old", 0xFFFFFFFF, 0x80402010, 0, true, 0x80402010},
        // (255*128 + 0*128) >> 8 = 127 for every byte, alpha included
        {"byte weighting mixes alpha too", 0xFFFFFFFF, 0x00000000, 128, true, 0x7F7F7F7F},
        // (200*64 + 100*192) >> 8 = 125
        {"byte weighting at 64", 0xC8C8C8C8, 0x64646464, 64, true, 0x7D7D7D7D},
        {"byte weighting at 256 is exactly new", 0x12345678, 0xFFFFFFFF, 256, true, 0x12345678},
        // old * 255 >> 8 : 0x80 -> 0x7F; alpha 255
        {"channel weighting at 0 darkens old", 0x00FFFFFF, 0x00808080, 0, false, 0xFF7F7F7F},
        // (255*255) >> 8 = 254
        {"channel weighting at 255", 0x00FFFFFF, 0x00000000, 255, false, 0xFFFEFEFE},
        // (200*64 + 100*191) >> 8 = 124
        {"channel weighting at 64", 0x00C8C8C8, 0x00646464, 64, false, 0xFF7C7C7C},
    };
    for (const auto& c : cases) {
        // Odd and even pixel counts take different paths through the vector kernels.
        for (int w : {1, 2, 7, 16}) {
            Surface out(w, 1), a(w, 1), b(w, 1);
            for (int x = 0; x < w; ++x) {
                a.at(x, 0) = c.new_px;
                b.at(x, 0) = c.old_px;
            }
            // crossfade reports success; only a size mismatch is expected to make it fail.
            ASSERT_TRUE(crossfade(out, a, b, c.k, c.byte_weighting));
            for (int x = 0; x < w; ++x) EXPECT_EQ(out.at(x, 0), c.expected) << c.what << " w=" << w;
        }
    }
    // b is 3x2 against the 2x2 output and input.
    Surface out(2, 2), a(2, 2), b(3, 2);
    EXPECT_FALSE(crossfade(out, a, b, 10, true)) << "sizes must match";
}

// Columns right of the edge keep the old frame. Within 25 columns left of it the new frame has
// weight (edge - x) * 10: x 20 with edge 30 gives 100. Further left the weight would pass 255 and
// the new frame shows alone: x 4 gives 260.
TEST(BlendRules, SoftWipe) {
    const int w = 80;
    Surface out(w, 2), old_frame(w, 2), new_frame(w, 2);
    old_frame.fill(0, 0, 200, 255);  // blue 200
    new_frame.fill(0, 0, 100, 255);  // blue 100

    struct Column {
        int edge, x;
        uint32_t expected;
    };
    // The last two rows show the edge need not lie inside the picture: at w + 26 the last column
    // is 27 left of it.
    const Column columns[] = {
        {30, 31, 0xFF0000C8},         // right of the edge: old (200)
        {30, 4, 0xFF000064},          // more than 25 left of it: new (100)
        {30, 5, 0xFF000065},          // weight 250: (100*250 + 200*5) >> 8 = 101
        {30, 20, 0xFF0000A0},         // weight 100: (100*100 + 200*155) >> 8 = 160
        {30, 30, 0xFF0000C7},         // weight 0: 200*255 >> 8 = 199
        {-1, 0, 0xFF0000C8},          // edge left of the picture: only old
        {w + 26, w - 1, 0xFF000064},  // beyond width + 25: only new
    };
    // The same output surface is rewritten for each edge.
    for (const auto& c : columns) {
        ASSERT_TRUE(soft_wipe(out, old_frame, new_frame, c.edge));
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(out.at(c.x, y), c.expected) << "edge " << c.edge << " column " << c.x;
    }
}

}  // namespace
}  // namespace lv::graphics
