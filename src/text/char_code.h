#pragma once
// Splitting Shift-JIS (code page 932) text into characters.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lv::text {

// One character of Shift-JIS text: `code` is lead × 256 + trail for a two-byte
// character and the byte itself for a one-byte character.
struct CharCode {
    uint32_t code = 0;
    int length = 0;  // 1 or 2; 0 only past the end of the text
};

// The character at `pos`. A lead byte whose trail would be the terminating zero or
// lie past the end of `text` counts as a one-byte character, so that a damaged
// text never makes the caller step over its end.
CharCode char_code(std::string_view text, size_t pos);

// Length of `text` up to its first zero byte (or its whole size when it has none).
size_t text_length(std::string_view text);

}  // namespace lv::text
