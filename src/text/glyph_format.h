#pragma once
// The glyph formats of the renderer and how their coverage levels become alpha.
#include <cstdint>

namespace lv::text {

// Values of `TextRenderer::glyph_format`; the anti-aliasing setting's positions
// 0-3 map to them in this order.
inline constexpr int kGlyphBitmap = 1;  // monochrome, drawn opaque
inline constexpr int kGray2Bitmap = 4;  // coverage 0…4
inline constexpr int kGray4Bitmap = 5;  // coverage 0…16
inline constexpr int kGray8Bitmap = 6;  // coverage 0…64

constexpr bool is_glyph_format(int f) {
    return f == kGlyphBitmap || f == kGray2Bitmap || f == kGray4Bitmap || f == kGray8Bitmap;
}

// Highest coverage level of a format (1 for the monochrome one), 0 for other values.
constexpr int coverage_levels(int format) {
    switch (format) {
        case kGlyphBitmap:
            return 1;
        case kGray2Bitmap:
            return 4;
        case kGray4Bitmap:
            return 16;
        case kGray8Bitmap:
            return 64;
        default:
            return 0;
    }
}

// Alpha of coverage level `v`: 0 leaves the pixel alone, 255 is opaque. The level
// below the maximum also reaches 255 by the formula and so counts as opaque.
constexpr uint32_t coverage_alpha(int format, int v) {
    const int levels = coverage_levels(format);
    if (v <= 0 || levels == 0) return 0;
    if (v >= levels) return 255;
    const int step = 256 / levels;
    const int f = v * step + step - 1;
    return f >= 255 ? 255 : static_cast<uint32_t>(f);
}

// FreeType's 8-bit coverage quantised to the levels of `format`.
constexpr uint8_t quantise_coverage(int format, uint8_t c) {
    return static_cast<uint8_t>((c * coverage_levels(format) + 127) / 255);
}

// Glyph format for a position (0-3) of the anti-aliasing setting; gray 8 for others.
constexpr int glyph_format_for_position(int position) {
    switch (position) {
        case 0:
            return kGlyphBitmap;
        case 1:
            return kGray2Bitmap;
        case 2:
            return kGray4Bitmap;
        default:
            return kGray8Bitmap;
    }
}

// The position (0-3) of the anti-aliasing setting that stands for a glyph format; 3 for
// any other value, since the renderer keeps gray 8 for it.
constexpr int position_for_glyph_format(int format) {
    for (int position = 0; position < 3; ++position)
        if (glyph_format_for_position(position) == format) return position;
    return 3;
}

}  // namespace lv::text
