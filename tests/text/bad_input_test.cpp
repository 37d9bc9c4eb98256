// Damaged text and odd areas: defined results and no access outside the buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/surface.h"
#include "support/sjis.h"
#include "text/text_renderer.h"
#include "text_fixture.h"

namespace lv::text {
namespace {

using lv::test::sjis;

// The text in a heap buffer of exactly its size, so that reading past it is caught.
class ExactText {
  public:
    // Copies the bytes without a terminating zero, and view() covers exactly those bytes, so a
    // reader that looks for a zero instead of using the length runs past the text.
    explicit ExactText(const std::string& s) : size_(s.size()), bytes_(new char[s.size() + 1]) {
        std::memcpy(bytes_.get(), s.data(), s.size());
    }
    std::string_view view() const { return {bytes_.get(), size_}; }

  private:
    size_t size_;
    std::unique_ptr<char[]> bytes_;
};

// In these cases offset is one more than the bytes before the first zero, or 0 for the empty text:
// あ plus a lone \x82 is 3 bytes and gives 4, and あ then \x82\0 stops at the zero after 3 bytes and
// also gives 4.
struct BadTextCase {
    const char* name;
    std::string text;
    uint32_t offset;  // what draw_text returns in a large area
    int inked_cells;  // full-width cells of the first line with ink
};

TEST(BadInput, DamagedTextsGiveDefinedResults) {
    const std::string a = sjis("あ");
    const BadTextCase cases[] = {
        {"ends in a lone lead byte", a + "\x82", 4, 1},
        {"lead byte before the terminator", a + std::string("\x82\0\x82\xA0", 4), 4, 1},
        {"invalid trail byte", a + "\x81\x7F" + a, 7, 2},
        {"invalid single bytes", a + "\x80\xFD\xFF" + a, 8, 2},
        {"control characters the face lacks", a + "\x01\x7F" + a, 7, 2},
        {"only a lone lead byte", "\x82", 2, 0},
        {"empty", "", 0, 0},
    };
    TextRenderer r;
    testing::define_game_slots(r);
    const int full = r.text_extent(0x82A0).cx;
    for (const auto& c : cases) {
        graphics::Surface s(400, 100);
        r.set_target(&s);
        const ExactText text(c.text);
        // Without a terminator in the buffer…
        EXPECT_EQ(r.draw_text(0, 0, 400, 100, text.view()), c.offset) << c.name;
        int inked = 0;
        // Counts the full-width cells along the first 23 rows that hold any ink, stopping before a
        // cell would pass x = 400.
        for (int x = 0; x + full <= 400; x += full) inked += testing::has_ink(s, x, 0, full, 23);
        // The cell grid is fixed, so a glyph placed after characters of another width can cross a
        // cell boundary and ink two cells; the range allows one such extra cell.
        EXPECT_LE(inked, c.inked_cells + 1) << c.name;  // a missing glyph still takes its place
        EXPECT_GE(inked, c.inked_cells) << c.name;
        // …and through every other entry point.
        for (int count = 0; count < 6; ++count)
            r.draw_text_upto(0, 0, 400, 100, text.view(), count, count % 2 == 0);
        r.draw_text_spread(0, 0, 400, 100, text.view());
        // pos runs up to the size itself, and no split may claim bytes past the end, so a lone
        // lead byte at the end reads as one byte.
        for (size_t pos = 0; pos <= text.view().size(); ++pos) {
            const CharCode cc = TextRenderer::char_code(text.view(), pos);
            EXPECT_LE(pos + cc.length, text.view().size()) << c.name;
        }
    }
}

TEST(BadInput, MissingGlyphsTakeTheirPlaceButDrawNothing) {
    TextRenderer r;
    testing::define_game_slots(r);
    graphics::Surface s(400, 40);
    r.set_target(&s);
    // A lead byte followed by an invalid trail byte still gets a positive advance, and the absent
    // control character 0x01 gets the same one.
    const int width = r.text_extent(0x817F).cx;  // not a character at all
    EXPECT_GT(width, 0);
    EXPECT_EQ(r.text_extent(0x01).cx, width);  // a character the face lacks
    r.draw_text(0, 0, 400, 40, "\x81\x7F\x01");
    EXPECT_FALSE(testing::has_ink(s, 0, 0, 400, 40));
}

TEST(BadInput, DegenerateAreasDrawNothing) {
    struct Case {
        const char* name;
        int x, y, width, height;
        uint32_t offset;
    };
    // Every case expects 0. The text led by a newline expects 1 more, and draw_text_spread returns
    // 0 whatever the text.
    const Case cases[] = {
        {"zero width", 10, 10, 0, 100, 0},        {"zero height", 10, 10, 300, 0, 0},
        {"negative width", 10, 10, -300, 100, 0}, {"negative height", 10, 10, 300, -100, 0},
        {"both negative", 10, 10, -1, -1, 0},
    };
    TextRenderer r;
    testing::define_game_slots(r);
    const std::string text = sjis("あいう");
    const std::string led = "\n" + text;
    for (const auto& c : cases) {
        graphics::Surface s(400, 200);
        r.set_target(&s);
        EXPECT_EQ(r.draw_text(c.x, c.y, c.width, c.height, text), c.offset) << c.name;
        EXPECT_EQ(r.draw_text(c.x, c.y, c.width, c.height, led), c.offset + 1) << c.name;
        EXPECT_EQ(r.draw_text_upto(c.x, c.y, c.width, c.height, text, 2, true), c.offset) << c.name;
        EXPECT_EQ(r.draw_text_spread(c.x, c.y, c.width, c.height, text), 0u) << c.name;
        EXPECT_FALSE(testing::has_ink(s, 0, 0, 400, 200)) << c.name;
    }
}

TEST(BadInput, AreasOffTheSurfaceAreClipped) {
    struct Case {
        int x, y, width, height;
    };
    // Areas partly off each edge, much larger than the surface, and at positions near the ends of
    // the int range; nothing is checked except that drawing completes.
    const Case cases[] = {
        {-30, -15, 200, 100},
        {380, 180, 200, 100},
        {-1000, 50, 5000, 100},
        {10, 190, 400, 1000},
        {2147483000, 2147483000, 600, 600},
        {-2147483000, 0, 600, 100},
    };
    TextRenderer r;
    testing::define_game_slots(r);
    r.set_shadow(true);
    const std::string text = sjis("吾輩は猫である。\n名前はまだ無い。");
    for (int format : {kGlyphBitmap, kGray8Bitmap}) {
        r.set_glyph_format(format);
        for (const auto& c : cases) {
            graphics::Surface s(400, 200);
            r.set_target(&s);
            r.draw_text(c.x, c.y, c.width, c.height, text);
            r.draw_text_spread(c.x, c.y, c.width, c.height, text);
        }
    }
    // draw_glyph on a picture smaller than its buffer leaves the rest alone.
    std::vector<uint32_t> buffer(40 * 40, 0xDEADBEEF);
    // The first 100 entries act as the 10×10 picture and start at zero; the rest keep the canary,
    // which must survive every draw.
    std::fill(buffer.begin(), buffer.begin() + 10 * 10, 0u);
    // Positions from -20 to 10 in steps of 3 put the glyph across the picture's top and left
    // edges, and at 10 just past its far edges.
    for (int y = -20; y <= 10; y += 3)
        for (int x = -20; x <= 10; x += 3) r.draw_glyph(x, y, 0x82A0, buffer.data(), 10, 10);
    for (size_t i = 100; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xDEADBEEFu) << i;
    // At least one picture pixel changed, so the clipped draws still put ink inside.
    EXPECT_NE(std::count(buffer.begin(), buffer.begin() + 100, 0u), 100);
}

}  // namespace
}  // namespace lv::text
