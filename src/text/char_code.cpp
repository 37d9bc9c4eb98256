/*
 * Splits Shift-JIS byte strings into characters and measures a text up to its first zero byte.
 */
#include "text/char_code.h"

#include <cstring>

#include "persist/shift_jis.h"

namespace lv::text {

CharCode char_code(std::string_view text, size_t pos) {
    if (pos >= text.size()) return {};
    const auto lead = static_cast<uint8_t>(text[pos]);
    if (persist::is_sjis_lead_byte(lead) && pos + 1 < text.size() && text[pos + 1] != '\0') {
        const auto trail = static_cast<uint8_t>(text[pos + 1]);
        // Lead 0x82 with trail 0xA0 gives 0x82 × 256 + 0xA0 = 0x82A0, with length 2.
        return {static_cast<uint32_t>(lead) * 256 + trail, 2};
    }
    return {lead, 1};
}

size_t text_length(std::string_view text) {
    // A default-constructed view has null data, so this returns 0 before memchr is reached.
    if (text.data() == nullptr) return 0;
    const void* zero = std::memchr(text.data(), 0, text.size());
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - text.data()) : text.size();
}

}  // namespace lv::text
