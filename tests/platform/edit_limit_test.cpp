// The byte limit of a dialog's edit: the CP932 length of UTF-8 text, and what goes when
// the player types past the limit.
#include "platform/edit_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persist/shift_jis.h"

namespace lv::platform {
namespace {

TEST(Cp932Length, MatchesTheConvertedText) {
    // ASCII, kana, kanji, half-width katakana, NEC and IBM extensions, full-width signs.
    const std::vector<std::string> texts = {"",     "abc",          "セーブデータ", "ｱｲｳｴｵ", "①②Ⅹ",
                                            "髙﨑", "Hello テスト", "a漢ｶ〜～￥",   "~\\"};
    for (const auto& t : texts) {
        const auto sjis = persist::utf8_to_sjis(t);
        ASSERT_TRUE(sjis.has_value()) << t;
        EXPECT_EQ(cp932_length(t), sjis->size()) << t;
    }
}

TEST(Cp932Length, BytesThatAreNotUtf8CountOneEach) {
    EXPECT_EQ(cp932_length("\xff\xfe"), 2u);
    EXPECT_EQ(cp932_length("a\xe3\x81"), 3u);  // a sequence cut short
}

TEST(ExcessBeforeCursor, RemovesWhatWasTypedLast) {
    const std::string a = "\xe3\x81\x82";  // あ: 3 bytes of UTF-8, 2 of CP932
    struct Case {
        std::string text;
        size_t cursor;
        size_t max;
        size_t expected;
    };
    const std::vector<Case> cases = {
        {"abc", 3, 3, 0},               // fits exactly
        {"abcdef", 6, 0, 0},            // no limit
        {"セーブデータa", 19, 12, 1},   // one letter too many at the end
        {"ab" + a + "cd", 5, 5, 3},     // typed in the middle: the kana goes
        {"abcdef", 6, 3, 3},            // a paste: as much as needed
        {"a" + a, 4, 2, 3},             // never half a character
        {"abc" + a, 3, 3, 2},           // what follows the cursor stays
        {"abcd", 0, 2, 0},              // nothing before the cursor to take
        {"abcd", 99, 2, 2},             // a cursor past the end is the end
        {"\xff\xff\xff\xff", 4, 2, 2},  // stray bytes go one at a time
    };
    for (const auto& c : cases)
        EXPECT_EQ(excess_before_cursor(c.text, c.cursor, c.max), c.expected)
            << c.text << " cursor " << c.cursor << " max " << c.max;
}

TEST(ExcessBeforeCursor, LeavesTextThatFits) {
    // 127 kana (254 bytes) and one more: the last goes, and the rest is the limit's.
    std::string text;
    for (int i = 0; i < 128; ++i) text += "\xe3\x81\x82";
    const size_t cut = excess_before_cursor(text, text.size(), 255);
    EXPECT_EQ(cut, 3u);
    EXPECT_EQ(cp932_length(std::string_view(text).substr(0, text.size() - cut)), 254u);
}

}  // namespace
}  // namespace lv::platform
