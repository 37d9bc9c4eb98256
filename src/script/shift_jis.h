#pragma once
// Conversions between the scenario's Shift-JIS (Windows code page 932) and UTF-8, for
// the places where script text meets a person: the assembler, the disassembler, debug
// status texts and the state dump. Game data itself stays Shift-JIS bytes.
#include <optional>
#include <string>
#include <string_view>

namespace lv::script {

// Exact conversions; nothing when any character has no counterpart.
std::optional<std::string> sjis_to_utf8(std::string_view sjis);
std::optional<std::string> utf8_to_sjis(std::string_view utf8);

// For display only: bytes that do not convert become U+FFFD, one per byte.
std::string sjis_to_utf8_lossy(std::string_view sjis);

// The length in bytes of the Shift-JIS character that starts with `lead`: 2 for a lead
// byte of a double-byte character, else 1.
inline int sjis_char_length(unsigned char lead) {
    return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
}

}  // namespace lv::script
