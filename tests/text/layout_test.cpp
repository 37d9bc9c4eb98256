// Layout of messages, the typing effect and spread names, on the fixed gothic face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/surface.h"
#include "support/sjis.h"
#include "text/text_renderer.h"
#include "text_fixture.h"

namespace lv::text {
namespace {

using lv::test::sjis;

// Top-left corner of every drawing area in these tests.
constexpr int kX = 10, kY = 10;
constexpr int kLine = 23 + 10;  // cell height of slot 0 and the line spacing

// Slot 0 is selected and drawn into one 640 × 480 surface. full and half are the advances of "あ"
// and "a". grid() lays out its cells full pixels wide, so the tests require half < full.
class Layout : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::define_game_slots(r);
        r.set_target(&surface);
        full = r.text_extent(0x82A0).cx;  // "あ"
        half = r.text_extent('a').cx;
        ASSERT_GT(full, 0);
        ASSERT_GT(half, 0);
        ASSERT_LT(half, full);
    }
    // Which character cells of `cols` full-width columns and `rows` lines hold ink.
    std::vector<std::string> grid(int cols, int rows) const {
        // Each grid cell is full pixels wide and 23 high, with rows kLine apart; '#' marks a cell
        // with any non-zero alpha. "あいう" drawn in a three-cell area reads "###".
        std::vector<std::string> out;
        for (int row = 0; row < rows; ++row) {
            std::string line;
            for (int col = 0; col < cols; ++col)
                line += testing::has_ink(surface, kX + col * full, kY + row * kLine, full, 23)
                            ? '#'
                            : '.';
            out.push_back(line);
        }
        return out;
    }

    graphics::Surface surface{640, 480};
    TextRenderer r;
    int full = 0, half = 0;
};

// One draw call and what it must produce: its return value and the ink grid.
struct LayoutCase {
    const char* name;
    const char* text;  // UTF-8 (converted to Shift-JIS) unless raw
    int cols;          // area width in full-width cells…
    int width_adjust;  // …plus these pixels
    int rows;          // lines that fit (height = rows × line − spacing)
    int count;         // -1: draw_text; otherwise draw_text_upto with this count
    // Passed to draw_text_upto. The cases show false drawing only the newest character and true
    // drawing all of them up to count.
    bool redraw_all;
    // Expected return value: the byte offset where drawing stopped, or length + 1 when everything
    // was drawn.
    uint32_t offset;
    std::vector<std::string> ink;
    // When set, text is used as bytes as written, without Shift-JIS conversion.
    bool raw = false;
};

// Each kana is two bytes, so "あいう" is six. A full fit returns 7. One pixel narrower stops at byte
// 4, the offset of "う". In "ああ\nあ" the line feed sits at byte 4, so stopping there returns 5.
TEST_F(Layout, OffsetsAndWrapPoints) {
    const LayoutCase cases[] = {
        {"one exact line returns length + 1", "あいう", 3, 0, 1, -1, true, 7, {"###"}},
        {"one pixel narrower wraps before the last", "あいう", 3, -1, 1, -1, true, 4, {"##."}},
        {"the wrapped character goes to the next line",
         "あいう",
         3,
         -1,
         2,
         -1,
         true,
         7,
         {"##.", "#.."}},
        {"line feed starts a new line", "あ\nいう", 3, 0, 2, -1, true, 8, {"#..", "##."}},
        {"leading line feed is skipped but counted", "\nあい", 3, 0, 1, -1, true, 6, {"##."}},
        {"line feed below the area returns behind it", "ああ\nあ", 3, 0, 1, -1, true, 5, {"##."}},
        {"two line feeds leave an empty line",
         "あ\n\nい",
         3,
         0,
         3,
         -1,
         true,
         7,
         {"#..", "...", "#.."}},
        {"the empty line can end the area", "あ\n\nい", 3, 0, 2, -1, true, 4, {"#..", "..."}},
        {"line feeds after the leading one each make a line",
         "\n\nあ",
         3,
         0,
         2,
         -1,
         true,
         5,
         {"...", "#.."}},
        {"a text ending in a line feed", "あ\n", 3, 0, 2, -1, true, 4, {"#..", "..."}},
        {"spaces are measured, not drawn", "あ　い", 3, 0, 1, -1, true, 7, {"#.#"}},
        {"upto draws only the newest character", "あいうえ", 4, 0, 1, 3, false, 6, {"..#."}},
        {"upto redraws all characters so far", "あいうえ", 4, 0, 1, 3, true, 6, {"###."}},
        {"upto returns behind the line feed", "あい\nう", 3, 0, 2, 2, true, 5, {"##.", "..."}},
        {"upto past the end returns length + 1", "あい", 3, 0, 1, 5, true, 5, {"##."}},
        {"upto count 0 draws nothing", "あい", 3, 0, 1, 0, true, 0, {"..."}},
        {"upto stops where the area ends", "あいうえ", 2, 0, 1, 4, true, 4, {"##"}},
        {"upto newest character after a wrap", "あいう", 2, 0, 2, 3, false, 7, {"..", "#."}},
    };
    for (const auto& c : cases) {
        // A fresh surface for each case, so ink from the previous case cannot show in this grid.
        surface.create(640, 480);
        const std::string text = c.raw ? std::string(c.text) : sjis(c.text);
        // For example cols 3 and width_adjust -1 make the area 3 × full - 1 pixels, one short of
        // three cells.
        const int width = c.cols * full + c.width_adjust;
        // rows 2 give 2 × 33 - 10 = 56 pixels: two 23-pixel cells and one 10-pixel gap, with no
        // room for a third line.
        const int height = c.rows * kLine - 10;
        const uint32_t got =
            c.count < 0 ? r.draw_text(kX, kY, width, height, text)
                        : r.draw_text_upto(kX, kY, width, height, text, c.count, c.redraw_all);
        EXPECT_EQ(got, c.offset) << c.name;
        EXPECT_EQ(grid(c.cols, c.rows), c.ink) << c.name;
        // Nothing is drawn below the area's lines.
        EXPECT_FALSE(testing::has_ink(surface, 0, kY + c.rows * kLine, 640, 480)) << c.name;
    }
}

// Line breaking on: a character kept off the line start takes the one before it down; off
// (the default) keeps the original wrap. Areas three full-width cells wide.
TEST_F(Layout, LineBreakingKeepsClosingMarksOffTheLineStart) {
    // off and on are the expected 3 × 2 grids with line breaking disabled and enabled. A count
    // turns the case into a typing step.
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> off, on;
        int count = -1;  // -1: draw_text; else draw_text_upto drawing only that character
    };
    const Case cases[] = {
        {"full stop", "あいう。", {"###", "#.."}, {"##.", "##."}},
        {"comma", "あいう、え", {"###", "##."}, {"##.", "###"}},
        {"closing bracket", "あいう」", {"###", "#.."}, {"##.", "##."}},
        {"small tsu", "あいうっ", {"###", "#.."}, {"##.", "##."}},
        {"small katakana", "アイウャ", {"###", "#.."}, {"##.", "##."}},
        {"long vowel mark", "アイウー", {"###", "#.."}, {"##.", "##."}},
        {"an ordinary character wraps alone", "あいうえ", {"###", "#.."}, {"###", "#.."}},
        {"a mark that fits stays", "あい。う", {"###", "#.."}, {"###", "#.."}},
        {"two marks in a row: the first stays", "あい。」", {"###", "#.."}, {"###", "#.."}},
        {"a line feed after it ends the line anyway", "あいう\n。", {"###", "#.."}, {"###", "#.."}},
        {"typing: the moved character is drawn where it ends",
         "あいう。",
         {"..#", "..."},
         {"...", "#.."},
         3},
    };
    for (const Case& c : cases) {
        for (const bool on : {false, true}) {
            // Labels any failure with the case name and the setting in use.
            SCOPED_TRACE(std::string(c.name) + (on ? " (on)" : " (off)"));
            surface.create(640, 480);
            r.set_line_breaking(on);
            const std::string text = sjis(c.text);
            // Three full-width cells wide and exactly two lines high.
            const int width = 3 * full, height = 2 * kLine - 10;
            if (c.count < 0)
                r.draw_text(kX, kY, width, height, text);
            else
                r.draw_text_upto(kX, kY, width, height, text, c.count, false);
            EXPECT_EQ(grid(3, 2), on ? c.on : c.off);
        }
    }
    // Restores the default off setting.
    r.set_line_breaking(false);
}

// "a" is one byte and "あ" two. At half + full - 1 pixels only "a" fits, so drawing stops at byte
// 1, the lead byte. At half + full all three bytes fit and the result is 4.
TEST_F(Layout, TwoByteCharacterIsNeverSplit) {
    // "a" fits, "あ" does not: the wrap comes before the lead byte.
    const std::string text = "a" + sjis("あ");
    EXPECT_EQ(r.draw_text(kX, kY, half + full - 1, 23, text), 1u);
    surface.create(640, 480);
    EXPECT_EQ(r.draw_text(kX, kY, half + full, 23, text), 4u);
}

TEST_F(Layout, MixedWidthsAdvanceByTheirExtents) {
    // Each character drawn alone at its pen position gives the same picture.
    const std::string text = sjis("aあbい　c");
    r.draw_text(kX, kY, 600, 23, text);
    graphics::Surface expected(640, 480);
    // The pen starts at the area's left edge and moves by each character's extent, spaces
    // included.
    int pen = kX;
    for (size_t pos = 0; pos < text.size();) {
        const CharCode c = TextRenderer::char_code(text, pos);
        // 0x8140 is the full-width space in the text; it is measured by the pen step but never
        // drawn.
        if (c.code != 0x8140) r.draw_glyph(pen, kY, c.code, expected.pixels(), 640, 480);
        pen += r.text_extent(c.code).cx;
        pos += c.length;
    }
    EXPECT_EQ(std::vector<uint32_t>(surface.pixels(), surface.pixels() + 640 * 480),
              std::vector<uint32_t>(expected.pixels(), expected.pixels() + 640 * 480));
}

// Spacing applies between characters. Three kana and two 5-pixel gaps need 3 × full + 10; one
// pixel less makes "う" wrap, and the result is its byte offset, 4.
TEST_F(Layout, CharSpacingWidensThePen) {
    r.set_char_spacing(5);
    const std::string text = sjis("あいう");
    // Three characters and two gaps fit; one pixel less and the last one wraps.
    EXPECT_EQ(r.draw_text(kX, kY, 3 * full + 10, 23, text), 7u);
    EXPECT_EQ(r.draw_text(kX, kY, 3 * full + 9, 23, text), 4u);
}

// Empty text, a lone line feed, an empty view, an empty typing call, no target, and a torn-down
// renderer all return 0 and leave the surface without ink.
TEST_F(Layout, NothingToDrawReturnsZero) {
    const std::string text = sjis("あ");
    EXPECT_EQ(r.draw_text(kX, kY, 100, 100, ""), 0u);
    EXPECT_EQ(r.draw_text(kX, kY, 100, 100, "\n"), 0u);
    EXPECT_EQ(r.draw_text(kX, kY, 100, 100, std::string_view()), 0u);
    EXPECT_EQ(r.draw_text_upto(kX, kY, 100, 100, "", 1, true), 0u);
    r.set_target(nullptr);
    EXPECT_EQ(r.draw_text(kX, kY, 100, 100, text), 0u);
    r.set_target(&surface);
    r.teardown();
    EXPECT_EQ(r.draw_text(kX, kY, 100, 100, text), 0u);
    EXPECT_EQ(r.draw_text_spread(kX, kY, 100, 100, text), 0u);
    EXPECT_FALSE(testing::has_ink(surface, 0, 0, 640, 480));
}

// The spread row must equal its characters drawn one by one at the even gaps.
void expect_spread(TextRenderer& r, graphics::Surface& surface, int width, int height,
                   const std::string& text, const char* name) {
    // Both the renderer's surface and the expected one start empty.
    surface.create(640, 480);
    graphics::Surface expected(640, 480);
    // The first pass counts the characters (n) and sums their advances.
    int sum = 0, n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) {
        const CharCode c = TextRenderer::char_code(text, pos);
        sum += r.text_extent(c.code).cx;
        pos += c.length;
    }
    // The spare width is split into n + 1 equal gaps by integer division. For 3 × full + 28 pixels
    // with three kana, the gap is 28 / 4 = 7.
    const int gap = (width - sum) / (n + 1);
    // Bottom-aligns the 23-pixel cell in the box. A 40-pixel box puts the top 17 pixels down; a
    // box lower than the cell keeps the top at kY.
    const int top = kY + std::max(height - 23, 0);
    int left = kX + gap;
    for (size_t pos = 0; pos < text.size();) {
        const CharCode c = TextRenderer::char_code(text, pos);
        // The ASCII space and 0x8140 (full-width space) advance the position but draw no ink.
        if (c.code != 0x8140 && c.code != ' ')
            r.draw_glyph(left, top, c.code, expected.pixels(), 640, 480);
        left += r.text_extent(c.code).cx + gap;
        pos += c.length;
    }
    // Spread returns the character count n, not a byte offset.
    EXPECT_EQ(r.draw_text_spread(kX, kY, width, height, text), static_cast<uint32_t>(n)) << name;
    EXPECT_EQ(std::vector<uint32_t>(surface.pixels(), surface.pixels() + 640 * 480),
              std::vector<uint32_t>(expected.pixels(), expected.pixels() + 640 * 480))
        << name;
}

TEST_F(Layout, SpreadSpacesCharactersEvenlyOnTheBottom) {
    expect_spread(r, surface, 200, 40, sjis("名前"), "two characters in a tall box");
    expect_spread(r, surface, 3 * full + 4 * 7, 23, sjis("あいう"), "gap of exactly 7");
    expect_spread(r, surface, 200, 10, sjis("あ"), "box lower than the cell: top stays");
    expect_spread(r, surface, 300, 30, sjis("ア　イ a"), "spaces measured but not drawn");
}

// With three kana, fewer than four spare pixels give a gap of zero. Such widths, and zero or
// negative ones, return 0 and draw nothing; exactly four spare pixels give a gap of 1.
TEST_F(Layout, SpreadWithoutAGapDrawsNothing) {
    const std::string text = sjis("あいう");
    struct Case {
        const char* name;
        int width;
    };
    const Case cases[] = {
        {"fewer than n + 1 spare pixels", 3 * full + 3},
        {"no spare pixels", 3 * full},
        {"wider than the box", 3 * full - 20},
        {"zero width", 0},
        {"negative width", -50},
    };
    for (const auto& c : cases) {
        surface.create(640, 480);
        EXPECT_EQ(r.draw_text_spread(kX, kY, c.width, 30, text), 0u) << c.name;
        EXPECT_FALSE(testing::has_ink(surface, 0, 0, 640, 480)) << c.name;
    }
    // n + 1 spare pixels give a gap of one.
    EXPECT_EQ(r.draw_text_spread(kX, kY, 3 * full + 4, 30, text), 3u);
}

}  // namespace
}  // namespace lv::text
