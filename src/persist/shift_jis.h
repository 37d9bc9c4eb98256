#pragma once
// Shift-JIS (Windows code page 932), the encoding of every text in the game's files:
// splitting a string into characters, comparing whole characters, and converting to and
// from Unicode through iconv where text meets a person or a toolkit. Game data itself stays
// Shift-JIS bytes end to end.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lv::persist {

// Lead bytes of the two-byte characters of code page 932.
constexpr bool is_sjis_lead_byte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Bytes in the character that starts with `lead`: 2 for a lead byte, else 1.
constexpr size_t sjis_char_length(unsigned char lead) {
    return is_sjis_lead_byte(lead) ? 2 : 1;
}

// Whether the last character of `text` is exactly `ch`. Aligned on characters: the trail
// byte of a two-byte character never counts as the start of a match.
bool sjis_ends_with_char(std::string_view text, std::string_view ch);

// The longest start of `text` that takes at most `max_bytes` and ends on a character
// boundary (a lead byte cut from its trail byte is left out).
std::string_view sjis_prefix(std::string_view text, size_t max_bytes);

// Exact conversions; nothing when any character has no counterpart.
std::optional<std::string> sjis_to_utf8(std::string_view sjis);
std::optional<std::string> utf8_to_sjis(std::string_view utf8);

// For display only: bytes that do not convert become U+FFFD, one per byte.
std::string sjis_to_utf8_lossy(std::string_view sjis);

// For what the player typed: a character without a Shift-JIS form (an emoji, say) is left
// out rather than losing the whole text.
std::string utf8_to_sjis_keeping_what_fits(std::string_view utf8);

// The code point of one character given as its bytes; nothing unless the bytes are exactly
// one valid character.
std::optional<char32_t> sjis_char_to_unicode(std::string_view ch);

}  // namespace lv::persist
