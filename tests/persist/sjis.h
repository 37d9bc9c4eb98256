#pragma once
// UTF-8 to Shift-JIS (CP932) through iconv, so tests check byte constants against the
// texts as written, independently of how the code spells them.
#include <iconv.h>

#include <string>

namespace lv::persist::test {

inline std::string to_sjis(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<iconv has no CP932>";
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size();
    char* dst = out.data();
    size_t out_left = out.size();
    const size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return "<not convertible>";
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace lv::persist::test
