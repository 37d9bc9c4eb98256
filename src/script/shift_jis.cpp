/*
 * Converts between CP932 and UTF-8 with iconv, keeping one descriptor per direction per thread.
 * convert resets the descriptor, converts through a 256-byte buffer in rounds, then flushes. Any
 * error other than a full buffer makes the whole result empty. The lossy form tries the whole
 * string first. It then goes character by character, falls back to a single byte, and writes
 * U+FFFD for a byte that converts neither way.
 */
#include "script/shift_jis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace lv::script {

namespace {

class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> convert(std::string_view in) {
        if (!ok()) return std::nullopt;
        // Resets the shift state so a conversion that failed earlier cannot affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char* src = const_cast<char*>(in.data());
        size_t src_left = in.size();
        char buffer[256];
        while (src_left > 0) {
            char* dst = buffer;
            size_t dst_left = sizeof buffer;
            const size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
            out.append(buffer, dst - buffer);
            // E2BIG only means the buffer filled; its output is already appended, so the loop goes
            // round again. An invalid or incomplete sequence fails the whole call.
            if (r == static_cast<size_t>(-1) && errno != E2BIG) return std::nullopt;
        }
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        // The final call with no input flushes any pending output into the buffer.
        if (iconv(cd_, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1))
            return std::nullopt;
        out.append(buffer, dst - buffer);
        return out;
    }

  private:
    iconv_t cd_;
};

// Opening a descriptor loads conversion tables, so each thread keeps its pair.
Iconv& to_utf8() {
    thread_local Iconv cd("UTF-8", "CP932");
    return cd;
}
Iconv& from_utf8() {
    thread_local Iconv cd("CP932", "UTF-8");
    return cd;
}

}  // namespace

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
    for (size_t i = 0; i < sjis.size();) {
        // Clamped so a lead byte at the end of the text never reads past it. A trailing 0x82 gives
        // n = 1 and goes straight to the single-byte attempt.
        const size_t n = std::min<size_t>(sjis_char_length(static_cast<unsigned char>(sjis[i])),
                                          sjis.size() - i);
        // Only a two-byte character is accepted here. A one-byte result is converted again by the
        // next branch.
        if (auto one = cd.convert(sjis.substr(i, n)); one && n == 2) {
            out += *one;
            i += 2;
        } else if (auto single = cd.convert(sjis.substr(i, 1))) {
            out += *single;
            i += 1;
        } else {
            // The UTF-8 bytes of U+FFFD, one per unconvertible byte.
            out += "\xEF\xBF\xBD";
            i += 1;
        }
    }
    return out;
}

}  // namespace lv::script
