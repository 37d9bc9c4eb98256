#pragma once
// One rasterised character: its placement metrics and coverage levels.
#include <cstdint>
#include <vector>

namespace lv::text {

struct GlyphMetrics {
    int black_box_x = 0;  // columns of `levels`
    int black_box_y = 0;  // rows of `levels`
    int origin_x = 0;     // left of the black box, right of the pen
    int origin_y = 0;     // top of the black box, above the baseline
    int cell_inc_x = 0;   // advance of the pen
};

struct GlyphBitmap {
    GlyphMetrics metrics;
    // black_box_y rows of black_box_x levels each (0 … the format's maximum), no padding.
    std::vector<uint8_t> levels;
};

}  // namespace lv::text
