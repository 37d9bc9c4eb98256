#pragma once
// Conversions between Shift-JIS (code page 932) and Unicode through iconv.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lv::text {

class SjisConverter {
  public:
    SjisConverter();
    ~SjisConverter();
    SjisConverter(const SjisConverter&) = delete;
    SjisConverter& operator=(const SjisConverter&) = delete;

    // The Unicode code point of one character code as `char_code` returns it;
    // nothing when the code is not a valid code page 932 character. Each code is
    // converted once and remembered.
    std::optional<char32_t> to_unicode(uint32_t code);

    // Whole strings; nothing when any byte sequence does not convert.
    static std::optional<std::string> to_utf8(std::string_view sjis);
    static std::optional<std::string> from_utf8(std::string_view utf8);

  private:
    static constexpr char32_t kNoCharacter = 0xFFFFFFFF;
    void* to_utf32_;                                // iconv_t, opened once
    std::unordered_map<uint32_t, char32_t> known_;  // kNoCharacter for invalid codes
};

}  // namespace lv::text
