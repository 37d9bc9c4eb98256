#pragma once
// The faces offered by the settings dialog.
#include <string>
#include <vector>

namespace lv::text {

// Family names (Shift-JIS, as the settings store them) of the installed faces that
// cover Japanese and really draw "あ", in fontconfig's order, each name once.
// Names starting with "@" or "$" and names without a Shift-JIS spelling of at most
// 31 bytes are left out.
std::vector<std::string> list_usable_fonts();

}  // namespace lv::text
