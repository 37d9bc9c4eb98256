// A run of dashes is drawn as one unbroken line with every installed Japanese face.
#include "text/connected_dash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "graphics/surface.h"
#include "support/sjis.h"
#include "text/font_list.h"
#include "text/glyph_format.h"
#include "text/text_renderer.h"
#include "text_fixture.h"

namespace lv::text {
namespace {

using lv::test::sjis;

constexpr uint32_t kDashCode = 0x815C;  // "―" in Shift-JIS

// The row holding the most ink, and the first and last inked column of that row, and
// whether any column between them is bare.
struct InkRow {
    int row = -1, first = -1, last = -1;
    bool gap = false;
};

// A pixel counts as ink when its top byte, the alpha, is nonzero.
InkRow densest_row(const graphics::Surface& s) {
    InkRow best;
    int most = 0;
    for (int y = 0; y < s.height(); ++y) {
        int count = 0, first = -1, last = -1;
        for (int x = 0; x < s.width(); ++x)
            if (s.row(y)[x] >> 24) {
                ++count;
                if (first < 0) first = x;
                last = x;
            }
        // The comparison is strictly greater, so a tie keeps the upper row, and a surface with no
        // ink leaves row at -1.
        if (count > most) {
            most = count;
            // A row has a bare column when its count is less than its span: first 10, last 55 and
            // 44 inked pixels give a span of 46, so gap is true.
            best = {y, first, last, count != last - first + 1};
        }
    }
    return best;
}

TEST(ConnectedDash, TwoDashesMakeOneLineInEveryJapaneseFace) {
    const std::vector<std::string> faces = list_usable_fonts();
    ASSERT_FALSE(faces.empty());
    for (const std::string& face : faces) {
        for (int format : {kGlyphBitmap, kGray8Bitmap}) {
            TextRenderer r;
            // Builds slot 0 at height 23 from each face in turn, so the check covers every face
            // list_usable_fonts reports.
            ASSERT_TRUE(r.define_font(23, face, 400, 0));
            r.select_font(0);
            r.set_glyph_format(format);
            graphics::Surface s(120, 40);
            r.set_target(&s);
            const std::string dashes = sjis("――");
            r.draw_text(10, 5, 100, 30, dashes);
            const int advance = r.text_extent(kDashCode).cx;
            const InkRow ink = densest_row(s);
            ASSERT_GE(ink.row, 0) << face;
            EXPECT_FALSE(ink.gap) << face << " format " << format;
            // With the text at x = 10 and an advance of, say, 23, the ink must run from 10 to 55
            // with no bare column, neither falling short of nor overrunning the two cells.
            EXPECT_EQ(ink.first, 10) << face;
            EXPECT_EQ(ink.last, 10 + 2 * advance - 1) << face;
        }
    }
}

TEST(ConnectedDash, OnlyHorizontalBarsAreWidened) {
    struct Case {
        const char* what;
        GlyphMetrics metrics;
        bool widened;
    };
    // The metrics are black box width and height, origin x and y, then the cell's advance. The
    // 21×2 bar at origin 1 in a cell of 23 is widened to 23 starting from 0. The 4×10 mark, the
    // box already as wide as the cell, and the empty glyph stay as they were.
    const Case cases[] = {
        {"bar with bearings", {21, 2, 1, 10, 23}, true},
        {"tall mark", {4, 10, 9, 12, 23}, false},
        {"already edge to edge", {23, 2, 0, 10, 23}, false},
        {"empty", {0, 0, 0, 0, 23}, false},
    };
    for (const Case& c : cases) {
        GlyphBitmap g;
        g.metrics = c.metrics;
        g.levels.assign(static_cast<size_t>(c.metrics.black_box_x) * c.metrics.black_box_y, 64);
        if (!g.levels.empty()) g.levels[0] = 3;  // a soft corner must not spread
        const GlyphBitmap before = g;
        connect_dash(g);
        if (!c.widened) {
            EXPECT_EQ(g.levels, before.levels) << c.what;
            EXPECT_EQ(g.metrics.black_box_x, before.metrics.black_box_x) << c.what;
            continue;
        }
        EXPECT_EQ(g.metrics.origin_x, 0) << c.what;
        EXPECT_EQ(g.metrics.black_box_x, c.metrics.cell_inc_x) << c.what;
        EXPECT_EQ(g.metrics.black_box_y, c.metrics.black_box_y) << c.what;
        EXPECT_EQ(g.metrics.origin_y, c.metrics.origin_y) << c.what;
        // After widening every level must be 64, so the soft level 3 at the corner does not
        // survive across the new width.
        EXPECT_TRUE(std::all_of(g.levels.begin(), g.levels.end(), [](uint8_t v) {
            return v == 64;
        })) << c.what;
    }
}

TEST(ConnectedDash, MessageGolden) {
    TextRenderer r;
    testing::define_game_slots(r);
    graphics::Surface s(200, 40);
    r.set_target(&s);
    r.set_glyph_format(kGray8Bitmap);
    r.set_shadow(true);
    const std::string text = sjis("――三月。");
    // Five two-byte characters make 10 bytes, and reaching the end of the text returns 11.
    EXPECT_EQ(r.draw_text(4, 4, 190, 32, text), text.size() + 1);
    EXPECT_TRUE(testing::matches_golden(s, "connected_dash"));
}

}  // namespace
}  // namespace lv::text
