/*
 * Memoizes the Shift-JIS code to Unicode lookup and remembers failures too, so each code is
 * decoded at most once per cache.
 */
#include "text/code_point_cache.h"

#include <string_view>

#include "persist/shift_jis.h"

namespace lv::text {

std::optional<char32_t> CodePointCache::to_unicode(uint32_t code) {
    // A code above 0xFFFF cannot be two bytes, and it is not stored.
    if (code > 0xFFFF) return std::nullopt;
    if (const auto it = known_.find(code); it != known_.end()) {
        if (it->second == kNoCharacter) return std::nullopt;
        return it->second;
    }
    char bytes[2];
    size_t length = 0;
    // Rebuilds the bytes from the code, the inverse of char_code's lead × 256 + trail. Codes below
    // 256 become one byte; other codes become the high byte, then the low byte.
    if (code < 256) {
        bytes[length++] = static_cast<char>(code);
    } else {
        bytes[length++] = static_cast<char>(code >> 8);
        bytes[length++] = static_cast<char>(code & 0xFF);
    }
    const std::optional<char32_t> unicode =
        persist::sjis_char_to_unicode(std::string_view(bytes, length));
    // A failure is stored as kNoCharacter, so the next lookup of that code returns nullopt without
    // decoding again.
    known_.emplace(code, unicode.value_or(kNoCharacter));
    return unicode;
}

}  // namespace lv::text
