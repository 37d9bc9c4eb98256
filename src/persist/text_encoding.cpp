/*
 * Walks, measures, cuts and converts game text in either encoding, sending Shift-JIS work to the
 * Shift-JIS code and handling UTF-8 here with a strict decoder. lead_rule and utf8_sequence_length
 * decide where each valid UTF-8 sequence ends; char_length_at turns that into a step of at least
 * one byte, on which the walks here and the TextChars iterator build, so a damaged text always
 * advances and a walk ends exactly at its size.
 */
#include "persist/text_encoding.h"

#include <algorithm>

#include "persist/shift_jis.h"

namespace lv::persist {

namespace {

bool is_continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The valid range of the second byte after `lead` (shortest form, no surrogates, at most
// U+10FFFF), and the sequence's length; length 0 for a byte that starts no sequence.
struct LeadRule {
    size_t length;
    unsigned char low;
    unsigned char high;
};

// The narrowed second-byte ranges reject forms a continuation check alone would pass: after E0
// only A0..BF (no overlong three-byte form), after ED only 80..9F (no surrogates), after F0 only
// 90..BF, after F4 only 80..8F (nothing above U+10FFFF); C0, C1, F5 and up, and lone continuation
// bytes get length 0.
LeadRule lead_rule(unsigned char b) {
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

size_t utf8_sequence_length(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    const LeadRule rule = lead_rule(static_cast<unsigned char>(text[pos]));
    if (rule.length <= 1) return rule.length;
    if (text.size() - pos < rule.length) return 0;
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < rule.low || second > rule.high) return 0;
    for (size_t i = 2; i < rule.length; ++i)
        if (!is_continuation(static_cast<unsigned char>(text[pos + i]))) return 0;
    return rule.length;
}

std::optional<char32_t> utf8_code_point_at(std::string_view text, size_t pos) {
    const size_t n = utf8_sequence_length(text, pos);
    if (n == 0) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (n == 1) return lead;
    // The lead keeps 7 - n payload bits: E3 80 8C masks to 3, then (3 << 6) | 0x00 = 0xC0, then
    // (0xC0 << 6) | 0x0C = 0x300C.
    char32_t cp = lead & (0x7F >> n);
    for (size_t i = 1; i < n; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    return cp;
}

size_t char_length_at(TextEncoding encoding, std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    if (encoding == TextEncoding::shift_jis)
        return std::min(sjis_char_length(static_cast<unsigned char>(text[pos])), text.size() - pos);
    const size_t n = utf8_sequence_length(text, pos);
    return n == 0 ? 1 : n;
}

size_t count_chars(TextEncoding encoding, std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += char_length_at(encoding, text, i)) ++n;
    return n;
}

std::string_view text_prefix(TextEncoding encoding, std::string_view text, size_t max_bytes) {
    if (encoding == TextEncoding::shift_jis) return sjis_prefix(text, max_bytes);
    size_t end = 0;
    while (end < text.size()) {
        const size_t len = char_length_at(encoding, text, end);
        // A valid sequence never runs past the text, so only the byte limit ends this walk: with
        // "a" then C3 A9 and max_bytes 2, the prefix is "a".
        if (end + len > max_bytes) break;
        end += len;
    }
    return text.substr(0, end);
}

bool text_ends_with_char(TextEncoding encoding, std::string_view text, std::string_view ch) {
    std::string_view last;
    for (const TextChar& c : TextChars(encoding, text)) last = c.bytes;
    return !text.empty() && last == ch;
}

std::optional<char32_t> char_to_unicode(TextEncoding encoding, std::string_view ch) {
    if (encoding == TextEncoding::shift_jis) return sjis_char_to_unicode(ch);
    // All of ch must be one sequence, so a character followed by extra bytes gives nothing.
    if (ch.empty() || utf8_sequence_length(ch, 0) != ch.size()) return std::nullopt;
    return utf8_code_point_at(ch, 0);
}

std::string text_to_utf8_lossy(TextEncoding encoding, std::string_view text) {
    if (encoding == TextEncoding::shift_jis) return sjis_to_utf8_lossy(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8_sequence_length(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

std::optional<std::string> text_from_utf8(TextEncoding encoding, std::string_view utf8) {
    if (encoding == TextEncoding::shift_jis) return utf8_to_sjis(utf8);
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = utf8_sequence_length(utf8, i);
        if (n == 0) return std::nullopt;
        i += n;
    }
    return std::string(utf8);
}

std::string text_from_utf8_keeping_what_fits(TextEncoding encoding, std::string_view utf8) {
    if (encoding == TextEncoding::shift_jis) return utf8_to_sjis_keeping_what_fits(utf8);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = utf8_sequence_length(utf8, i);
        if (n == 0) {
            ++i;
        } else {
            out.append(utf8, i, n);
            i += n;
        }
    }
    return out;
}

}  // namespace lv::persist
