// Splitting Shift-JIS text into character codes and converting them for FreeType.
#include "text/char_code.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/code_point_cache.h"

namespace lv::text {
namespace {

struct CharCodeCase {
    const char* name;
    std::string text;
    size_t pos;
    uint32_t code;
    int length;
};

// Bytes 0x81–0x9F and 0xE0–0xFC of code page 932 open a two-byte character and take the next byte
// whatever it is, so \x82\x82 is the single code 0x8282. Other bytes, including 0xA0, the
// half-width katakana 0xB1 and 0xFD, stand alone.
TEST(CharCode, SplitsByLeadBytesOfCodePage932) {
    const CharCodeCase cases[] = {
        {"ascii", "A", 0, 0x41, 1},
        {"hiragana a", "\x82\xA0", 0, 0x82A0, 2},
        {"ideographic space", "\x81\x40", 0, 0x8140, 2},
        {"upper lead range", "\xE0\x40", 0, 0xE040, 2},
        {"last lead byte", "\xFC\x40", 0, 0xFC40, 2},
        {"half-width katakana is one byte", "\xB1\x82", 0, 0xB1, 1},
        {"0xA0 is no lead byte", "\xA0\x41", 0, 0xA0, 1},
        {"0xFD is no lead byte", "\xFD\x41", 0, 0xFD, 1},
        {"trail byte that looks like a lead", "\x82\x82\x41", 0, 0x8282, 2},
        {"second character", "A\x82\xA0", 1, 0x82A0, 2},
        {"lone lead byte at the end", std::string("A\x82"), 1, 0x82, 1},
        {"lead byte before the terminator", std::string("\x82\0\x41", 3), 0, 0x82, 1},
        {"past the end", "A", 1, 0, 0},
    };
    // A lead byte with nothing after it, or with a zero after it, comes back alone with length 1.
    // A position at the end gives code 0 and length 0.
    for (const auto& c : cases) {
        const CharCode got = char_code(c.text, c.pos);
        EXPECT_EQ(got.code, c.code) << c.name;
        EXPECT_EQ(got.length, c.length) << c.name;
    }
}

// An embedded zero ends the text even when the view goes on, and an empty view gives 0.
TEST(CharCode, TextLengthStopsAtTheFirstZeroOrTheEnd) {
    EXPECT_EQ(text_length(std::string_view("ab\0cd", 5)), 2u);
    EXPECT_EQ(text_length(std::string_view("abcd", 4)), 4u);
    EXPECT_EQ(text_length(std::string_view()), 0u);
}

TEST(CodePointCache, ConvertsCharacterCodesToUnicode) {
    struct Case {
        uint32_t code;
        std::optional<char32_t> unicode;
    };
    // 0x10000 is wider than any two-byte code. Unmapped codes, lone lead bytes and the single
    // bytes 0x80 and 0xFD all give no character rather than a substitute.
    const Case cases[] = {
        {0x41, U'A'},         {0x82A0, U'あ'},      {0x8140, U'\u3000'},     {0x8145, U'・'},
        {0xB1, U'ｱ'},         {0x889F, U'亜'},      {0x817F, std::nullopt},  // invalid trail
        {0x82, std::nullopt},                                                // lone lead byte
        {0x80, std::nullopt}, {0xFD, std::nullopt}, {0x10000, std::nullopt},
    };
    CodePointCache cache;
    for (const auto& c : cases) {
        EXPECT_EQ(cache.to_unicode(c.code), c.unicode) << std::hex << c.code;
    }
    // Asked again, the remembered answers (the refusals too) are the same.
    for (const auto& c : cases) {
        EXPECT_EQ(cache.to_unicode(c.code), c.unicode) << std::hex << c.code;
    }
}

}  // namespace
}  // namespace lv::text
