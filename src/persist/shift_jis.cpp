#include "persist/shift_jis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "persist/byte_reader.h"

namespace lv::persist {

namespace {

// Windows' Shift-JIS (CP932) where the C library knows it (glibc); else plain Shift_JIS,
// which has the same JIS X 0208 characters (musl, in the web build, knows only that one).
iconv_t open_sjis(const char* to, const char* from) {
    const auto named = [](const char* name, const char* other) {
        return std::string_view(name) == "CP932" ? other : name;
    };
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        cd = iconv_open(named(to, "SHIFT_JIS"), named(from, "SHIFT_JIS"));
    return cd;
}

class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(open_sjis(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // All of `in`, or nothing when any of it does not convert (a failed call leaves the
    // descriptor reset for the next one).
    std::optional<std::string> convert(std::string_view in) {
        if (!ok()) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char* src = const_cast<char*>(in.data());
        size_t src_left = in.size();
        char buffer[256];
        while (src_left > 0) {
            char* dst = buffer;
            size_t dst_left = sizeof buffer;
            const size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) return std::nullopt;
        }
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        if (iconv(cd_, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1))
            return std::nullopt;
        out.append(buffer, static_cast<size_t>(dst - buffer));
        return out;
    }

  private:
    iconv_t cd_;
};

// Opening a descriptor loads conversion tables, so each thread keeps its own.
Iconv& to_utf8() {
    thread_local Iconv cd("UTF-8", "CP932");
    return cd;
}
Iconv& from_utf8() {
    thread_local Iconv cd("CP932", "UTF-8");
    return cd;
}
Iconv& to_utf32() {
    thread_local Iconv cd("UTF-32LE", "CP932");
    return cd;
}

}  // namespace

std::string_view sjis_prefix(std::string_view text, size_t max_bytes) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t len = sjis_char_length(static_cast<unsigned char>(text[end]));
        if (end + len > max_bytes || end + len > text.size()) break;
        end += len;
    }
    return text.substr(0, end);
}

bool sjis_ends_with_char(std::string_view text, std::string_view ch) {
    std::string_view last;
    for (size_t i = 0; i < text.size(); i += last.size())
        last = text.substr(i, sjis_char_length(text[i]));
    return !text.empty() && last == ch;
}

std::optional<std::string> sjis_to_utf8(std::string_view sjis) {
    return to_utf8().convert(sjis);
}

std::optional<std::string> utf8_to_sjis(std::string_view utf8) {
    return from_utf8().convert(utf8);
}

std::string sjis_to_utf8_lossy(std::string_view sjis) {
    if (auto whole = sjis_to_utf8(sjis)) return *whole;
    Iconv& cd = to_utf8();
    std::string out;
    // Steps by bytes, not characters: after a two-byte character that does not convert, its
    // second byte is tried again as the start of the next character.
    for (size_t i = 0; i < sjis.size();) {
        const size_t n =
            std::min(sjis_char_length(static_cast<unsigned char>(sjis[i])), sjis.size() - i);
        if (auto one = cd.convert(sjis.substr(i, n)); one && n == 2) {
            out += *one;
            i += 2;
        } else if (auto single = cd.convert(sjis.substr(i, 1))) {
            out += *single;
            i += 1;
        } else {
            out += "\xEF\xBF\xBD";
            i += 1;
        }
    }
    return out;
}

std::string utf8_to_sjis_keeping_what_fits(std::string_view utf8) {
    if (auto whole = utf8_to_sjis(utf8)) return *whole;
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t len = lead < 0x80    ? 1
                           : lead >= 0xF0 ? 4
                           : lead >= 0xE0 ? 3
                           : lead >= 0xC0 ? 2
                                          : 1;
        if (auto one = utf8_to_sjis(utf8.substr(i, len))) out += *one;
        i += len;
    }
    return out;
}

std::optional<char32_t> sjis_char_to_unicode(std::string_view ch) {
    const std::optional<std::string> utf32 = to_utf32().convert(ch);
    if (!utf32 || utf32->size() != 4) return std::nullopt;
    return static_cast<char32_t>(load_u32(reinterpret_cast<const uint8_t*>(utf32->data())));
}

}  // namespace lv::persist
