// A translated game's text: UTF-8 characters, lines broken at spaces, the typing effect
// keeping words on their final lines, and a Latin face found for the language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/surface.h"
#include "support/sjis.h"
#include "text/font_locator.h"
#include "text/text_renderer.h"
#include "text_fixture.h"

namespace lv::text {
namespace {

constexpr int kX = 10, kY = 10;
constexpr int kCell = 23;
constexpr int kLine = kCell + 10;  // cell height of slot 0 and the line spacing

bool answers_to(const FontLocation& location, std::string_view family) {
    for (const std::string& f : location.families)
        if (f == family) return true;
    return false;
}

class WordWrap : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::define_game_slots(r);
        r.set_text_settings(persist::TextEncoding::utf8, "en", true);
        r.set_target(&surface);
    }
    // Pen advance of a UTF-8 run, as the layout sums it.
    int width(std::string_view text) {
        int w = 0;
        for (size_t i = 0; i < text.size();) {
            const CharCode c = r.char_at(text, i);
            w += r.text_extent(c.code).cx;
            i += static_cast<size_t>(c.length);
        }
        return w;
    }
    // Whether line `row` has ink from pixel `from` to `to` (relative to the area's left).
    bool ink(int row, int from, int to) const {
        return testing::has_ink(surface, kX + from, kY + row * kLine, to - from, kCell);
    }

    graphics::Surface surface{640, 480};
    TextRenderer r;
};

TEST_F(WordWrap, TheLanguageGivesALatinFace) {
    const FontSlot* slot = r.current_slot();
    ASSERT_TRUE(slot && slot->location);
    // Proportional: an "i" is narrower than an "m" (the Japanese gothic's Latin is not).
    EXPECT_LT(r.text_extent('i').cx, r.text_extent('m').cx);
    const std::string gothic = lv::test::sjis("ＭＳ ゴシック");
    const std::string mincho = lv::test::sjis("ＭＳ 明朝");
    const auto ja = FontLocator::resolve(gothic, 0, "ja");
    const auto en = FontLocator::resolve(gothic, 0, "en");
    const auto en_serif = FontLocator::resolve(mincho, 0, "en");
    ASSERT_TRUE(ja && en && en_serif);
    EXPECT_TRUE(answers_to(*ja, testing::kGothicFamily));
    EXPECT_TRUE(answers_to(*en, "DejaVu Sans"));
    EXPECT_TRUE(answers_to(*en_serif, "DejaVu Serif"));
    EXPECT_EQ(slot->location->file, en->file);
}

struct WrapCase {
    const char* name;
    const char* text;
    const char* fit;  // the area is as wide as this text
    int rows;
    uint32_t offset;                 // what draw_text returns
    std::vector<std::string> lines;  // the text of each line
};

TEST_F(WordWrap, LinesBreakAtTheLastSpaceThatFits) {
    const WrapCase cases[] = {
        {"fits on one line", "ab cd", "ab cd", 1, 6, {"ab cd"}},
        {"the word that does not fit goes down whole", "ab cd", "ab c", 2, 6, {"ab", "cd"}},
        {"the first character below the area is returned", "ab cd", "ab c", 1, 3, {"ab"}},
        {"a space that does not fit ends the line", "ab cd", "ab", 2, 6, {"ab", "cd"}},
        {"a word longer than the line breaks inside it", "abcdef", "abcd", 2, 7, {"abcd", "ef"}},
        {"a long word after a short one goes down, then breaks",
         "a bcdefgh",
         "bcde",
         3,
         10,
         {"a", "bcde", "fgh"}},
        {"line feeds break as always", "ab\ncd ef", "ab cd ef", 2, 9, {"ab", "cd ef"}},
        {"two spaces: the line ends at the second", "ab  cd", "ab  c", 2, 7, {"ab", "cd"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        surface.fill(0, 0, 0, 0);
        const int w = width(c.fit);
        EXPECT_EQ(r.draw_text(kX, kY, w, c.rows * kLine - 10, c.text), c.offset);
        for (size_t row = 0; row < c.lines.size(); ++row) {
            // Each line starts at the left edge and holds nothing past its text.
            const int line = width(c.lines[row]);
            EXPECT_TRUE(ink(static_cast<int>(row), 0, width(c.lines[row].substr(0, 1))));
            EXPECT_FALSE(ink(static_cast<int>(row), line + 2, w)) << "line " << row;
        }
        EXPECT_FALSE(testing::has_ink(surface, 0, kY + c.rows * kLine, 640, 480));
    }
}

TEST_F(WordWrap, TypingNeverMovesAWordToAnotherLine) {
    const std::string text = "Good morning, said the lighthouse keeper.";
    const int w = width("Good morning, said the lighthouse");
    surface.fill(0, 0, 0, 0);
    r.draw_text(kX, kY, w, 400, text);
    const graphics::Surface whole = surface;
    // Every step of the typing effect inks only where the finished message does.
    for (int count = 1; count <= static_cast<int>(text.size()); ++count) {
        surface.fill(0, 0, 0, 0);
        r.draw_text_upto(kX, kY, w, 400, text, count, true);
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                if (surface.row(y)[x] >> 24) {
                    ASSERT_NE(whole.row(y)[x] >> 24, 0u) << "count " << count << " at " << x;
                }
            }
        }
    }
    // "keeper." is on the second line from its first letter on.
    surface.fill(0, 0, 0, 0);
    const size_t k = text.find("keeper");
    r.draw_text_upto(kX, kY, w, 400, text, static_cast<int>(k) + 1, false);
    EXPECT_TRUE(ink(1, 0, w));
    EXPECT_FALSE(ink(0, 0, w));
}

TEST_F(WordWrap, BrokenUtf8IsDrawnWithoutReadingPastTheEnd) {
    const std::string text =
        "a\xFF"
        "b\xE3\x80";
    EXPECT_EQ(r.char_at(text, 1).length, 1);
    EXPECT_EQ(r.char_at(text, 3).length, 1);
    EXPECT_EQ(r.char_at("\xC3\xA9", 0).code, 0xE9u);
    EXPECT_EQ(r.draw_text(kX, kY, 600, kCell, text), text.size() + 1);
    EXPECT_EQ(r.draw_text_spread(kX, kY, 600, kCell, text), 5u);
}

TEST_F(WordWrap, CharactersTheLatinFaceLacksComeFromTheJapaneseFace) {
    // The log entry's brackets and a hidden name's dots, which the runtime adds.
    for (const char* ch : {"\xE3\x80\x8C", "\xE3\x83\xBB", "\xE3\x81\x82"}) {
        surface.fill(0, 0, 0, 0);
        EXPECT_GT(r.text_extent(r.char_at(ch, 0).code).cx, 0) << ch;
        r.draw_text(kX, kY, 600, kCell, ch);
        EXPECT_TRUE(testing::has_ink(surface, kX, kY, 40, kCell)) << ch;
    }
}

TEST_F(WordWrap, NamesAreCentredWhole) {
    const int w = width("Mina");
    surface.fill(0, 0, 0, 0);
    ASSERT_EQ(r.draw_text_spread(kX, kY, w + 40, kCell, "Mina"), 4u);
    EXPECT_FALSE(testing::has_ink(surface, kX, kY, 19, kCell));
    EXPECT_TRUE(testing::has_ink(surface, kX + 20, kY, w, kCell));
    EXPECT_FALSE(testing::has_ink(surface, kX + 20 + w + 2, kY, 18, kCell));
}

TEST(TextSettings, ShiftJisCharactersGoBackToTheJapaneseLayout) {
    TextRenderer r;
    testing::define_game_slots(r);
    const int japanese = r.text_extent('i').cx;
    r.set_text_settings(persist::TextEncoding::utf8, "en", true);
    r.set_text_settings(persist::TextEncoding::shift_jis, "ja", false);
    EXPECT_EQ(r.text_extent('i').cx, japanese);
    EXPECT_TRUE(answers_to(*r.current_slot()->location, testing::kGothicFamily));
    EXPECT_EQ(r.char_at(lv::test::sjis("あ"), 0).code, 0x82A0u);
}

}  // namespace
}  // namespace lv::text
