/*
 * Converts Shift-JIS (code page 932) text to and from Unicode with iconv. Whole strings go through
 * a descriptor that is opened and closed on each call and are converted in 256-byte chunks. Single
 * character codes go through one descriptor that the constructor opens and the destructor closes.
 * Every answer for a code, failures included, is kept in a map, so iconv runs only once per code.
 */
#include "text/sjis_converter.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "persist/byte_reader.h"

namespace lv::text {
namespace {

// iconv_open returns (iconv_t)-1 on failure; both closers and both callers test for this value,
// not for null.
const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

struct IconvCloser {
    void operator()(void* cd) const {
        if (cd != kInvalid) iconv_close(cd);
    }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
    IconvHandle cd(iconv_open(to, from));
    if (cd.get() == kInvalid) return std::nullopt;
    std::string out;
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buffer[256];
    while (src_left > 0) {
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        const size_t r = iconv(cd.get(), &src, &src_left, &dst, &dst_left);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        // E2BIG only means the 256-byte buffer filled: what was written is already appended and
        // the loop converts the rest. Any other error, such as an invalid or incomplete sequence,
        // fails the whole string.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) return std::nullopt;
    }
    return out;
}

}  // namespace

SjisConverter::SjisConverter() : to_utf32_(iconv_open("UTF-32LE", "CP932")) {}

SjisConverter::~SjisConverter() {
    if (to_utf32_ != kInvalid) iconv_close(to_utf32_);
}

std::optional<char32_t> SjisConverter::to_unicode(uint32_t code) {
    // Code page 932 characters take at most two bytes, so a code above 0xFFFF cannot be one.
    if (to_utf32_ == kInvalid || code > 0xFFFF) return std::nullopt;
    if (const auto it = known_.find(code); it != known_.end()) {
        if (it->second == kNoCharacter) return std::nullopt;
        return it->second;
    }
    char in[2];
    size_t in_left = 0;
    // A code below 256 is a single byte. A larger code is a lead byte followed by a trail byte, so
    // 0x8140 is given to iconv as 0x81, 0x40.
    if (code < 256) {
        in[in_left++] = static_cast<char>(code);
    } else {
        in[in_left++] = static_cast<char>(code >> 8);
        in[in_left++] = static_cast<char>(code & 0xFF);
    }
    unsigned char out[8];
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t out_left = sizeof out;
    // Clears any shift state a previous failed conversion left in the shared descriptor.
    iconv(to_utf32_, nullptr, nullptr, nullptr, nullptr);  // reset after a failed call
    const size_t r = iconv(to_utf32_, &src, &in_left, &dst, &out_left);
    // Exactly one code point from all input bytes, or the code is not one character.
    char32_t unicode = kNoCharacter;
    if (r != static_cast<size_t>(-1) && in_left == 0 && sizeof out - out_left == 4)
        unicode = static_cast<char32_t>(persist::load_u32(out));
    // Failed codes are stored too, as kNoCharacter, so a bad code is not sent to iconv a second
    // time.
    known_.emplace(code, unicode);
    if (unicode == kNoCharacter) return std::nullopt;
    return unicode;
}

std::optional<std::string> SjisConverter::to_utf8(std::string_view sjis) {
    return convert("UTF-8", "CP932", sjis);
}

std::optional<std::string> SjisConverter::from_utf8(std::string_view utf8) {
    return convert("CP932", "UTF-8", utf8);
}

}  // namespace lv::text
