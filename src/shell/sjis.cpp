/*
 * Converts text between CP932 and UTF-8 with iconv. Each input byte that cannot be converted is
 * replaced by a given mark, and conversion goes on with the next byte.
 */
#include "shell/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace lv::shell {

namespace {
std::string convert(std::string_view in, const char* to, const char* from, std::string_view bad) {
    iconv_t cd = iconv_open(to, from);
    // When iconv cannot open the conversion, the input comes back unchanged.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    // Room for four output bytes per input byte plus slack. On E2BIG the loop appends what was
    // produced and calls iconv again with the buffer empty.
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    // EILSEQ and EINVAL are handled the same way, so a truncated sequence at the end is skipped
    // byte by byte.
    while (src_left > 0) {
        char* dst = buf.data();
        size_t dst_left = buf.size();
        size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buf.data(), dst - buf.data());
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip one byte and mark it.
            out.append(bad);
            // Only one byte is skipped per failure, so a bad multibyte sequence can produce more
            // than one mark.
            ++src;
            --src_left;
        }
    }
    iconv_close(cd);
    return out;
}
}  // namespace

std::string sjis_to_utf8(std::string_view sjis) {
    return convert(sjis, "UTF-8", "CP932", "\xEF\xBF\xBD");
}

std::string utf8_to_sjis(std::string_view utf8) {
    return convert(utf8, "CP932", "UTF-8", "?");
}

}  // namespace lv::shell
