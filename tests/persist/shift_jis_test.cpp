// Splitting Shift-JIS text into characters and converting it to and from UTF-8.
#include "persist/shift_jis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persist/text_encoding.h"
#include "support/sjis.h"

namespace lv::persist {
namespace {

using namespace std::string_literals;  // "\x82\0"s keeps its zero byte

// Lead bytes 0x81–0x9F and 0xE0–0xFC start two-byte characters, and every other byte, including
// 0x80, 0xA0 and 0xFD–0xFF, is a character by itself. Each range is probed on both sides of its
// edges, and is_sjis_lead_byte must agree exactly with a length of 2.
TEST(ShiftJis, CharacterLengthFollowsTheLeadByteRanges) {
    const std::pair<unsigned char, size_t> cases[] = {
        {0x00, 1}, {'A', 1},  {0x7F, 1}, {0x80, 1}, {0x81, 2},
        {0x9F, 2}, {0xA0, 1}, {0xB1, 1},  // half-width katakana
        {0xDF, 1}, {0xE0, 2}, {0xFC, 2}, {0xFD, 1}, {0xFF, 1},
    };
    for (const auto& [lead, length] : cases) {
        EXPECT_EQ(sjis_char_length(lead), length) << std::hex << int{lead};
        EXPECT_EQ(is_sjis_lead_byte(lead), length == 2) << std::hex << int{lead};
    }
}

// Each entry pairs the byte offset where a character starts with its bytes. A lead byte always
// takes the following byte, even a zero, an ASCII backslash or another lead byte, while a lead
// byte with nothing after it becomes a one-byte character.
TEST(ShiftJis, IteratesWholeCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<size_t, std::string>> chars;  // offset, bytes
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"ASCII, half-width kana, two-byte",
         "A\xB1\x82\xA0",  // "Aｱあ"
         {{0, "A"}, {1, "\xB1"}, {2, "\x82\xA0"}}},
        {"trail byte in the lead range",
         "\x82\x82\x41",  // "ｂA"
         {{0, "\x82\x82"}, {2, "A"}}},
        {"trail byte that is ASCII",
         "\x83\x5C\x5C",
         {{0, "\x83\x5C"}, {2, "\x5C"}}},  // "ソ" and a backslash
        {"lone lead byte at the end", "A\x82", {{0, "A"}, {1, "\x82"}}},
        {"a zero byte does not end the walk", "\x82\0A"s, {{0, "\x82\0"s}, {2, "A"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<size_t, std::string>> got;
        for (const TextChar& ch : TextChars(TextEncoding::shift_jis, c.text))
            got.emplace_back(ch.offset, ch.bytes);
        EXPECT_EQ(got, c.chars) << c.name;
    }
}

// The last character is found by walking from the start, not by comparing trailing bytes. In
// "\x82\x81\x76" the walk gives "\x82\x81" then "v", so the trailing 81 76 is not a character and
// the result is false.
TEST(ShiftJis, EndsWithCharMatchesOnlyTheWholeLastCharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::string ch;
        bool expected;
    };
    const Case cases[] = {
        {"the only character", "\x81\x76", "\x81\x76", true},  // "」"
        {"after others", "A\x82\xA0\x81\x76", "\x81\x76", true},
        {"bytes match across a character boundary", "\x82\x81\x76", "\x81\x76", false},  // "ａv"
        {"trail byte equal to the character", "\x83\x5C", "\x5C", false},                // "ソ"
        {"the same byte as a character of its own", "\x83\x5C\x5C", "\x5C", true},
        {"only the last character counts", "\x81\x76\x41", "\x81\x76", false},
        {"more than one character never matches", "AB", "AB", false},
        {"lone lead byte at the end", "A\x81", "\x81", true},
        {"empty text", "", "\x81\x76", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sjis_ends_with_char(c.text, c.ch), c.expected) << c.name;
}

// 200 copies give 400 Shift-JIS bytes and 600 UTF-8 bytes, so a conversion that stopped after one
// fixed-size chunk would fail the comparison.
TEST(ShiftJis, ConvertsBothWaysExactly) {
    std::string many_a, many_a_sjis;  // more output than one conversion buffer holds
    for (int i = 0; i < 200; ++i) {
        many_a += "あ";
        many_a_sjis += "\x82\xA0";
    }
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Aｱあ", "A\xB1\x82\xA0"},
        {"ＭＳ ゴシック", "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E"},
        {"ＭＳ 明朝", "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9"},
        {many_a, many_a_sjis},
    };
    // Each pair is checked in both directions and also against lv::test::sjis, a separate encoder,
    // so a wrong byte constant in the table would show up as well.
    for (const auto& [utf8, sjis] : cases) {
        EXPECT_EQ(utf8_to_sjis(utf8), sjis) << utf8;
        EXPECT_EQ(sjis_to_utf8(sjis), utf8) << utf8;
        EXPECT_EQ(lv::test::sjis(utf8), sjis) << utf8;
    }
}

// Bad inputs: a 0x7F trail byte, a lead byte with no trail, and 0x80 alone. After each rejection a
// valid conversion is repeated, so a failed call must leave nothing behind that changes the next
// one.
TEST(ShiftJis, InvalidSequencesDoNotConvertAndLeaveTheNextConversionWorking) {
    const char* const bad_sjis[] = {"\x81\x7F", "A\x82", "\x80"};
    for (const char* bad : bad_sjis) {
        EXPECT_EQ(sjis_to_utf8(bad), std::nullopt) << bad;
        EXPECT_EQ(sjis_to_utf8("\x82\xA0"), "あ");
    }
    // An emoji outside CP932, a byte that is never UTF-8, and a three-byte sequence cut after two
    // bytes.
    const char* const bad_utf8[] = {"\xF0\x9F\x98\x80", "\xFF", "\xE3\x81"};  // no CP932 form
    for (const char* bad : bad_utf8) {
        EXPECT_EQ(utf8_to_sjis(bad), std::nullopt) << bad;
        EXPECT_EQ(utf8_to_sjis("あ"), "\x82\xA0");
    }
}

// Each byte that cannot start a valid character becomes U+FFFD and decoding resumes at the next
// byte. In "A\x81\x7F\x42" the pair 81 7F is rejected, only 0x81 is replaced, and 0x7F and 0x42
// are then read as ASCII.
TEST(ShiftJis, LossyConversionReplacesEachBadByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"A\x82\xA0", "Aあ"},
        {"A\x81\x7F\x42", "A\uFFFD\x7F\x42"},  // the bad pair's second byte is tried alone
        {"\x82\xA0\x82", "あ\uFFFD"},
        {"\x80\x80", "\uFFFD\uFFFD"},
    };
    for (const auto& [sjis, utf8] : cases) EXPECT_EQ(sjis_to_utf8_lossy(sjis), utf8) << utf8;
}

// Characters without a CP932 form are dropped one by one and the rest are kept in order. When
// nothing fits, the result is an empty string, not an absent one.
TEST(ShiftJis, TypedTextKeepsWhatTheCodePageHolds) {
    const std::pair<std::string, std::string> cases[] = {
        {"海辺にて", "\x8a\x43\x95\xd3\x82\xc9\x82\xc4"},
        {"a\xF0\x9F\x98\x80"
         "b",
         "ab"},                            // an emoji is left out
        {"\xF0\x9F\x98\x80\xC3\xA9", ""},  // nothing convertible
        {"ｷｬﾝｾﾙ", "\xb7\xac\xdd\xbe\xd9"},
    };
    for (const auto& [utf8, sjis] : cases) EXPECT_EQ(utf8_to_sjis_keeping_what_fits(utf8), sjis);
}

// Only a single whole, valid character converts. A second character, a missing trail byte or empty
// input all give nullopt.
TEST(ShiftJis, OneCharacterToItsCodePoint) {
    const std::pair<std::string, std::optional<char32_t>> cases[] = {
        {"A", U'A'},
        {"\xB1", U'ｱ'},
        {"\x82\xA0", U'あ'},
        {"\x81\x7F", std::nullopt},  // invalid trail byte
        {"\x82", std::nullopt},      // lone lead byte
        {"AB", std::nullopt},        // two characters
        {"", std::nullopt},
    };
    for (const auto& [bytes, unicode] : cases)
        EXPECT_EQ(sjis_char_to_unicode(bytes), unicode) << bytes;
}

}  // namespace
}  // namespace lv::persist
