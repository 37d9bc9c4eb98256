// The clipping rule shared by every blit, and pictures drawn across the edges.
#include <gtest/gtest.h>

#include "graphics/blit_clip.h"
#include "graphics/picture.h"

namespace lv::graphics {
namespace {

// Destination rectangle x, y, w, h and source origin sx, sy in a src_w x src_h source; expected is
// the clipped destination with its matching source origin.
struct ClipCase {
    const char* what;
    int x, y, w, h, sx, sy, src_w, src_h;
    bool draws;
    BlitArea expected;
};

// Each cut moves both sides together. Off the left, x -5 drops 5 columns: w 20 becomes 15 and sx
// becomes 5. A source origin of -10, -20 moves the destination to 110, 120 and shrinks it to 40 x
// 30. Source 150 + 100 overruns 200, so w is 50. The huge rows hold only if the sums are taken
// without int overflow.
TEST(Clip, Table) {
    const PixelRect bounds{0, 0, 640, 480};
    const ClipCase cases[] = {
        {"inside", 10, 20, 30, 40, 0, 0, 30, 40, true, {10, 20, 30, 40, 0, 0}},
        {"off the left", -5, 0, 20, 10, 0, 0, 20, 10, true, {0, 0, 15, 10, 5, 0}},
        {"off the top", 3, -7, 20, 10, 0, 0, 20, 10, true, {3, 0, 20, 3, 0, 7}},
        {"off the right and bottom", 630, 475, 20, 10, 0, 0, 20, 10, true, {630, 475, 10, 5, 0, 0}},
        {"negative source shifts the destination",
         100,
         100,
         50,
         50,
         -10,
         -20,
         200,
         200,
         true,
         {110, 120, 40, 30, 0, 0}},
        {"source cut at its right and bottom",
         0,
         0,
         100,
         100,
         150,
         180,
         200,
         200,
         true,
         {0, 0, 50, 20, 150, 180}},
        {"entirely left", -30, 0, 20, 10, 0, 0, 20, 10, false, {}},
        {"entirely above", 0, -10, 20, 10, 0, 0, 20, 10, false, {}},
        {"at the right edge", 640, 0, 20, 10, 0, 0, 20, 10, false, {}},
        {"below the bottom", 0, 481, 20, 10, 0, 0, 20, 10, false, {}},
        {"source position beyond the source", 0, 0, 10, 10, 30, 0, 20, 10, false, {}},
        {"negative source beyond the size", 0, 0, 10, 10, -10, 0, 20, 10, false, {}},
        {"zero size", 0, 0, 0, 10, 0, 0, 20, 10, false, {}},
        {"huge values do not wrap", 2147483000, 0, 2000, 10, 0, 0, 4000, 10, false, {}},
        {"huge negative values do not wrap",
         -2147483000,
         0,
         2147483000,
         10,
         0,
         0,
         2147483000,
         10,
         false,
         {}},
    };
    for (const auto& c : cases) {
        BlitArea a;
        const bool draws = clip_blit(c.x, c.y, c.w, c.h, c.sx, c.sy, c.src_w, c.src_h, bounds, a);
        EXPECT_EQ(draws, c.draws) << c.what;
        // A disagreement on drawing has already failed above, so only agreeing drawn cases compare
        // the area.
        if (!draws || !c.draws) continue;
        EXPECT_EQ(a.x, c.expected.x) << c.what;
        EXPECT_EQ(a.y, c.expected.y) << c.what;
        EXPECT_EQ(a.w, c.expected.w) << c.what;
        EXPECT_EQ(a.h, c.expected.h) << c.what;
        EXPECT_EQ(a.sx, c.expected.sx) << c.what;
        EXPECT_EQ(a.sy, c.expected.sy) << c.what;
    }
}

// A 4x4 picture whose pixel (x, y) holds 0xFF0000yx.
Picture numbered(int left, int top) {
    Picture p;
    p.resize(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) p.pixels()[y * 4 + x] = 0xFF000000u | (y << 4) | x;
    p.move_to(left, top);
    return p;
}

// At (-1, -2) the picture covers surface columns 0..2 and rows 0..1 only; the test expects
// untouched pixels of a new surface to read 0.
TEST(Clip, PicturePartlyOffTheTopLeftDrawsFromTheMatchingOffset) {
    Surface s(6, 6);
    numbered(-1, -2).draw(s, false);
    EXPECT_EQ(s.at(0, 0), 0xFF000021u);  // picture pixel (1, 2)
    EXPECT_EQ(s.at(2, 1), 0xFF000033u);  // picture pixel (3, 3)
    EXPECT_EQ(s.at(3, 0), 0u);           // right of the picture
    EXPECT_EQ(s.at(0, 2), 0u);           // below it
}

// Each placement lies just past one edge of the 6x6 surface; neither draw nor draw_faded may touch
// it.
TEST(Clip, PictureOutsideDrawsNothing) {
    Surface s(6, 6);
    for (auto [l, t] : {std::pair{-4, 0}, {0, -4}, {6, 0}, {0, 6}}) {
        numbered(l, t).draw(s, true);
        numbered(l, t).draw_faded(s, 200);
    }
    for (size_t i = 0; i < s.pixel_count(); ++i) EXPECT_EQ(s.pixels()[i], 0u);
}

// The source point is in canvas coordinates: (11, 21) minus the picture origin (10, 20) is picture
// pixel (1, 1).
TEST(Clip, DrawRegionTakesACanvasPoint) {
    Surface s(6, 6);
    // The 2x2 part of the picture at canvas (11, 21), drawn at (0, 0).
    numbered(10, 20).draw_region(0, 0, 2, 2, s, 11, 21, false);
    EXPECT_EQ(s.at(0, 0), 0xFF000011u);
    EXPECT_EQ(s.at(1, 1), 0xFF000022u);
    EXPECT_EQ(s.at(2, 2), 0u);
}

// Source rows 0..2 overlap destination rows 1..3; the expected values require every row to be read
// before it is overwritten.
TEST(Clip, CopyWithinOneSurfaceKeepsTheRows) {
    Surface s(3, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) s.at(x, y) = y * 3 + x;
    s.copy_region_to(0, 1, 3, 3, s, 0, 0, false);  // shift everything down one row
    for (int y = 1; y < 4; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(s.at(x, y), static_cast<uint32_t>((y - 1) * 3 + x));
}

// A default Picture has no pixels, so both draws must leave the fill in place.
TEST(Clip, EmptyPictureDrawsNothing) {
    Surface s(2, 2);
    s.fill(1, 2, 3, 4);
    Picture p;
    p.draw(s, false);
    p.draw_faded(s, 255);
    EXPECT_EQ(s.at(1, 1), 0x04010203u);
}

}  // namespace
}  // namespace lv::graphics
