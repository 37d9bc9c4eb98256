/*
 * Clips a glyph's black box to the picture and blends its coverage levels, mapped through the
 * format's alpha table, into 32-bit pixels.
 */
#include "text/glyph_blender.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/glyph_format.h"

namespace lv::text {

void blend_glyph(const GlyphBitmap& glyph, int format, int x, int y, int ascent, uint32_t color,
                 uint32_t* pixels, int width, int height) {
    const GlyphMetrics& m = glyph.metrics;
    const int levels = coverage_levels(format);
    if (pixels == nullptr || width <= 0 || height <= 0 || levels == 0) return;
    if (m.black_box_x <= 0 || m.black_box_y <= 0) return;
    if (glyph.levels.size() < static_cast<size_t>(m.black_box_x) * m.black_box_y) return;

    // The table covers up to 64 levels; any level above the format's maximum is clamped when it is
    // read.
    std::array<uint32_t, 65> alpha{};
    for (int v = 0; v <= levels; ++v) alpha[v] = coverage_alpha(format, v);

    // The box's top sits ascent minus origin_y below y; 64-bit arithmetic keeps large offsets from
    // overflowing, and rows or columns outside the picture are excluded by the ranges.
    const int64_t top = int64_t{y} + ascent - m.origin_y;
    const int64_t left = int64_t{x} + m.origin_x;
    const int64_t row_begin = std::max<int64_t>(0, -top);
    const int64_t row_end = std::min<int64_t>(m.black_box_y, int64_t{height} - top);
    const int64_t col_begin = std::max<int64_t>(0, -left);
    const int64_t col_end = std::min<int64_t>(m.black_box_x, int64_t{width} - left);
    if (row_begin >= row_end || col_begin >= col_end) return;

    const uint32_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    // The 0x00BBGGRR colour is reordered to put red in bits 16–23 and blue in bits 0–7, the layout
    // of the pixels.
    const uint32_t rgb = red << 16 | green << 8 | blue;
    for (int64_t i = row_begin; i < row_end; ++i) {
        const uint8_t* src = glyph.levels.data() + i * m.black_box_x;
        uint32_t* dst = pixels + (top + i) * width + left;
        for (int64_t j = col_begin; j < col_end; ++j) {
            const uint32_t v = std::min<uint32_t>(src[j], static_cast<uint32_t>(levels));
            const uint32_t f = alpha[v];
            if (f == 0) continue;
            if (f == 255) {
                dst[j] = 0xFF000000u | rgb;
                continue;
            }
            const uint32_t old = dst[j];
            const uint32_t old_alpha = old >> 24;
            uint32_t out_rgb = rgb;
            // On a pixel with alpha 0 the colour is written unblended, so any old colour under a
            // transparent pixel never tints the glyph.
            if (old_alpha != 0) {
                const uint32_t ob = old & 0xFF, og = (old >> 8) & 0xFF, orr = (old >> 16) & 0xFF;
                // Division by 256 rather than 255 makes half coverage of blue 255 over blue 0 give
                // (255·128)/256 = 127.
                const uint32_t nb = (blue * f + ob * (255 - f)) / 256;
                const uint32_t ng = (green * f + og * (255 - f)) / 256;
                const uint32_t nr = (red * f + orr * (255 - f)) / 256;
                out_rgb = nr << 16 | ng << 8 | nb;
            }
            dst[j] = std::max(old_alpha, f) << 24 | out_rgb;
        }
    }
}

}  // namespace lv::text
