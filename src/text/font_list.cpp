#include "text/font_list.h"

#include <algorithm>

#include "persist/shift_jis.h"
#include "text/font_face.h"
#include "text/font_locator.h"
#include "text/glyph_format.h"

namespace lv::text {
namespace {

// The test the dialog applies: the face at the preview size and weight must give
// a non-empty gray bitmap for "あ".
bool draws_hiragana_a(const FontLocation& location) {
    constexpr int kHeight = 23;
    constexpr char32_t kHiraganaA = 0x3042;
    const bool embolden = location.weight < FontLocator::fontconfig_weight(600);
    auto face = FontFace::open(location.file, location.index, kHeight, embolden);
    if (!face) return false;
    const uint32_t index = face->glyph_index(kHiraganaA);
    GlyphBitmap glyph;
    return index != 0 && face->render(index, kGray8Bitmap, glyph) && !glyph.levels.empty();
}

}  // namespace

std::vector<std::string> list_usable_fonts() {
    std::vector<std::string> names;
    for (const FontLocation& location : FontLocator::japanese_faces()) {
        const std::string& family = location.family;
        if (family.empty() || family[0] == '@' || family[0] == '$') continue;
        const std::optional<std::string> sjis = persist::utf8_to_sjis(family);
        // The settings hold at most 31 bytes of a name.
        if (!sjis || sjis->empty() || sjis->size() > 31) continue;
        if (std::find(names.begin(), names.end(), *sjis) != names.end()) continue;
        if (draws_hiragana_a(location)) names.push_back(*sjis);
    }
    return names;
}

}  // namespace lv::text
