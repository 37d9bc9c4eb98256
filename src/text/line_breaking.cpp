/*
 * Checks whether a character belongs to a fixed set by a linear search of one UTF-32 string that
 * holds the set.
 */
#include "text/line_breaking.h"

#include <string_view>

namespace lv::text {

namespace {

constexpr std::u32string_view kNoLineStart =
    U"、。，．・：；？！゛゜ヽヾゝゞ々〻ー"
    U"）］｝」』】〕〉》〙〗’”"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
    U"｡､｣･ｧｨｩｪｫｯｬｭｮｰﾞﾟ";

}  // namespace

bool keeps_off_line_start(char32_t ch) {
    return kNoLineStart.find(ch) != std::u32string_view::npos;
}

}  // namespace lv::text
