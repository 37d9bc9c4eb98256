// Walking, cutting and converting game text in either of the two encodings a game may use.
#include "persist/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "persist/shift_jis.h"
#include "support/sjis.h"

namespace lv::persist {
namespace {

using namespace std::string_literals;

// Collects just each character's bytes, dropping offsets, so cases can list the expected pieces as
// strings.
std::vector<std::string> split(TextEncoding enc, std::string_view text) {
    std::vector<std::string> out;
    for (const TextChar& c : TextChars(enc, text)) out.emplace_back(c.bytes);
    return out;
}

struct Utf8Case {
    const char* what;
    std::string text;
    std::vector<std::string> chars;
};

// A well-formed sequence of 2 to 4 bytes is one character. Any byte that cannot start one, such as
// a lone continuation, an overlong or surrogate form, a value above U+10FFFF or a sequence cut
// short, is a character of its own, and the walk continues at the very next byte. count_chars must
// give the same number of pieces as the walk.
TEST(TextEncoding, Utf8CharactersValidInvalidAndTruncated) {
    const Utf8Case cases[] = {
        {"ascii", "ab", {"a", "b"}},
        {"two, three and four bytes",
         "\xC3\xA9\xE3\x80\x8C\xF0\x9F\x98\x80",
         {"\xC3\xA9", "\xE3\x80\x8C", "\xF0\x9F\x98\x80"}},
        {"lone continuation byte",
         "\x80"
         "a",
         {"\x80", "a"}},
        {"overlong form", "\xC0\xAF", {"\xC0", "\xAF"}},
        {"overlong three bytes", "\xE0\x80\xAF", {"\xE0", "\x80", "\xAF"}},
        {"surrogate", "\xED\xA0\x80", {"\xED", "\xA0", "\x80"}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {"\xF4", "\x90", "\x80", "\x80"}},
        {"truncated at the end", "a\xE3\x80", {"a", "\xE3", "\x80"}},
        {"broken in the middle",
         "\xE3"
         "a\x80",
         {"\xE3", "a", "\x80"}},
        {"zero byte does not end the walk", "a\0b"s, {"a", "\0"s, "b"}},
        {"Shift-JIS bytes read as UTF-8", test::sjis("「"), {"\x81", "u"}},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(split(TextEncoding::utf8, c.text), c.chars);
        EXPECT_EQ(count_chars(TextEncoding::utf8, c.text), c.chars.size());
    }
}

// Shift-JIS mode must behave exactly like the Shift-JIS functions for splitting, lossy conversion
// and every prefix length from 0 to the full size.
TEST(TextEncoding, ShiftJisWalkIsTheShiftJisModule) {
    const std::string texts[] = {test::sjis("「はい」abc"), "\x82", "a\x82"s, "\x82\0"s,
                                 test::sjis("ｱｲ") + "\x81"};
    for (const std::string& t : texts) {
        std::vector<std::string> expected;
        // The step is the size of the piece actually taken, which substr clamps to the bytes left.
        // A lone lead byte at the end therefore becomes a one-byte piece and the loop ends.
        for (size_t i = 0; i < t.size(); i += expected.back().size())
            expected.emplace_back(t.substr(i, sjis_char_length(t[i])));
        EXPECT_EQ(split(TextEncoding::shift_jis, t), expected);
        EXPECT_EQ(text_to_utf8_lossy(TextEncoding::shift_jis, t), sjis_to_utf8_lossy(t));
        for (size_t n = 0; n <= t.size(); ++n)
            EXPECT_EQ(text_prefix(TextEncoding::shift_jis, t, n), sjis_prefix(t, n));
    }
    EXPECT_EQ(char_length_at(TextEncoding::shift_jis, "\x82\xA0", 0), 2u);
    // At the end of the text the length is 0, not 1.
    EXPECT_EQ(char_length_at(TextEncoding::shift_jis, "\x82\xA0", 2), 0u);
}

// In both encodings, an incomplete character, more than one character or empty input gives
// nullopt.
TEST(TextEncoding, CodePoints) {
    EXPECT_EQ(char_to_unicode(TextEncoding::utf8, "A"), U'A');
    EXPECT_EQ(char_to_unicode(TextEncoding::utf8, "\xC3\xA9"), U'é');
    EXPECT_EQ(char_to_unicode(TextEncoding::utf8, "\xE3\x80\x8C"), U'「');
    EXPECT_EQ(char_to_unicode(TextEncoding::utf8, "\xF0\x9F\x98\x80"), U'\U0001F600');
    EXPECT_EQ(char_to_unicode(TextEncoding::utf8, "\xC3"), std::nullopt);
    EXPECT_EQ(char_to_unicode(TextEncoding::utf8, "ab"), std::nullopt);
    EXPECT_EQ(char_to_unicode(TextEncoding::utf8, ""), std::nullopt);
    EXPECT_EQ(char_to_unicode(TextEncoding::shift_jis, test::sjis("「")), U'「');
    EXPECT_EQ(char_to_unicode(TextEncoding::shift_jis, "\x81"), std::nullopt);
}

// The prefix rounds n down to the last character boundary. With n = 2 the cut would fall inside é,
// so 1 byte is kept, and n = 4 or 5 fall inside 「, so 3 are kept.
TEST(TextEncoding, Utf8PrefixNeverCutsACharacter) {
    const std::string t = "a\xC3\xA9\xE3\x80\x8C";  // a é 「
    const size_t ends[] = {0, 1, 1, 3, 3, 3, 6};
    for (size_t n = 0; n <= t.size(); ++n)
        EXPECT_EQ(text_prefix(TextEncoding::utf8, t, n).size(), ends[n]) << n;
    // A truncated sequence walks as separate one-byte characters, so a 3-byte limit keeps all of
    // "a\xE3\x80".
    EXPECT_EQ(text_prefix(TextEncoding::utf8, "a\xE3\x80", 3), "a\xE3\x80");  // bytes of one
}

TEST(TextEncoding, EndsWithCharIsAlignedOnCharacters) {
    EXPECT_TRUE(text_ends_with_char(TextEncoding::utf8, "hi\xE3\x80\x8D", "\xE3\x80\x8D"));
    EXPECT_FALSE(text_ends_with_char(TextEncoding::utf8, "hi", "\xE3\x80\x8D"));
    // An empty character never matches, not even at the end of empty text.
    EXPECT_FALSE(text_ends_with_char(TextEncoding::utf8, "", ""));
    EXPECT_TRUE(text_ends_with_char(TextEncoding::shift_jis, test::sjis("あ」"), test::sjis("」")));
}

// Lossy UTF-8 turns each byte of the cut "\xE3\x80" into its own U+FFFD. Converting from UTF-8
// rejects invalid input or any character without a Shift-JIS form. Keeping what fits drops only
// invalid bytes in UTF-8 mode, but drops the emoji in Shift-JIS mode.
TEST(TextEncoding, ConversionsForDisplayAndInput) {
    EXPECT_EQ(text_to_utf8_lossy(TextEncoding::utf8, "ok\xE3\x80"), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(text_to_utf8_lossy(TextEncoding::utf8, "caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(text_from_utf8(TextEncoding::utf8, "caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(text_from_utf8(TextEncoding::utf8, "bad\xFF"), std::nullopt);
    EXPECT_EQ(text_from_utf8(TextEncoding::shift_jis, "「"), test::sjis("「"));
    EXPECT_EQ(text_from_utf8(TextEncoding::shift_jis, "\xF0\x9F\x98\x80"), std::nullopt);
    EXPECT_EQ(text_from_utf8_keeping_what_fits(TextEncoding::utf8, "a\xFF\xF0\x9F\x98\x80"),
              "a\xF0\x9F\x98\x80");
    EXPECT_EQ(text_from_utf8_keeping_what_fits(TextEncoding::shift_jis, "a\xF0\x9F\x98\x80"), "a");
}

}  // namespace
}  // namespace lv::persist
