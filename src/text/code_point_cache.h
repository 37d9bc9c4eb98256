#pragma once
// The Unicode code points of the character codes the renderer draws, each converted once.
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace lv::text {

class CodePointCache {
  public:
    // The code point of one character code as `char_code` returns it; nothing when the code
    // is not a valid code page 932 character.
    std::optional<char32_t> to_unicode(uint32_t code);

  private:
    static constexpr char32_t kNoCharacter = 0xFFFFFFFF;
    std::unordered_map<uint32_t, char32_t> known_;  // kNoCharacter for invalid codes
};

}  // namespace lv::text
