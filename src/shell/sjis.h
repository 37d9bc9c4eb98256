#pragma once
// Conversions between the game's Shift-JIS (code page 932) bytes and UTF-8, for texts
// shown by the toolkit or written into the state dump. Undecodable bytes become U+FFFD.
#include <string>
#include <string_view>

namespace lv::shell {

std::string sjis_to_utf8(std::string_view sjis);
// Characters without a CP932 form become '?'.
std::string utf8_to_sjis(std::string_view utf8);

}  // namespace lv::shell
