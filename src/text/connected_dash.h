#pragma once
// Japanese text writes a long dash as two or more U+2015 (or U+2014) in a row and reads
// them as one unbroken line. Most faces draw the character as a bar with a little
// bearing on either side, which leaves gaps between the bars ("一一" instead of "――").
#include "text/glyph_bitmap.h"

namespace lv::text {

// Whether the code point is a dash that joins its neighbours into one line.
constexpr bool is_connecting_dash(char32_t code_point) {
    return code_point == 0x2015 || code_point == 0x2014;
}

// Glyphs that stand in for the dash in a face that has none (some Chinese-Japanese
// fallback faces): horizontal bars of the full width, in the order tried.
inline constexpr char32_t kDashStandIns[] = {0x2500, 0x30FC, 0xFF0D};

// Widens a rasterised dash so its ink spans the whole advance: every row is extended to
// both cell edges with the level it has at the bar's middle, so the thickness and height
// stay the face's own. A glyph that is not a horizontal bar (taller than half its width,
// or empty) is left as it is.
void connect_dash(GlyphBitmap& glyph);

}  // namespace lv::text
