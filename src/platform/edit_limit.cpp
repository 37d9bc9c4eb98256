#include "platform/edit_limit.h"

#include <vector>

namespace lv::platform {

namespace {

struct Char {
    size_t bytes;   // its length in UTF-8
    size_t weight;  // its length in CP932
};

// The character at the start of `s` (not empty). A byte that does not begin a whole
// UTF-8 sequence is a character of its own.
Char next_char(std::string_view s) {
    const auto b = static_cast<unsigned char>(s[0]);
    size_t len = 1;
    char32_t cp = b;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
    } else if (b >= 0x80) {
        return {1, 1};
    }
    if (len > s.size()) return {1, 1};
    for (size_t i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) return {1, 1};
        cp = (cp << 6) | (c & 0x3F);
    }
    const bool single = cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F);
    return {len, single ? size_t{1} : size_t{2}};
}

}  // namespace

size_t cp932_length(std::string_view utf8) {
    size_t total = 0;
    while (!utf8.empty()) {
        const Char c = next_char(utf8);
        total += c.weight;
        utf8.remove_prefix(c.bytes);
    }
    return total;
}

size_t excess_before_cursor(std::string_view utf8, size_t cursor, size_t max_bytes) {
    size_t total = cp932_length(utf8);
    if (max_bytes == 0 || total <= max_bytes) return 0;
    if (cursor > utf8.size()) cursor = utf8.size();
    // The characters before the cursor, so the last ones can go first.
    std::vector<Char> before;
    for (size_t at = 0; at < cursor;) {
        before.push_back(next_char(utf8.substr(at, cursor - at)));
        at += before.back().bytes;
    }
    size_t cut = 0;
    while (total > max_bytes && !before.empty()) {
        total -= before.back().weight;
        cut += before.back().bytes;
        before.pop_back();
    }
    return cut;
}

}  // namespace lv::platform
