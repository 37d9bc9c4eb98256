/*
 * Stretches a rasterised dash so its ink spans the whole advance, each row filled with the level
 * at the bar's middle column; for a 20×2 bar in a 24-pixel advance, both rows become 24 copies of
 * column 10.
 */
#include "text/connected_dash.h"

#include <cstddef>
#include <vector>

namespace lv::text {

void connect_dash(GlyphBitmap& glyph) {
    GlyphMetrics& m = glyph.metrics;
    const int width = m.black_box_x;
    const int rows = m.black_box_y;
    const int advance = m.cell_inc_x;
    // Twice the rows above the width means no flat bar, so a 6×4 glyph (8 > 6) stays as it is.
    if (width <= 0 || rows <= 0 || advance <= 0 || rows * 2 > width) return;
    if (glyph.levels.size() != static_cast<size_t>(width) * rows) return;
    // Already reaching both edges of the cell (or past them): nothing to join.
    if (m.origin_x <= 0 && m.origin_x + width >= advance) return;
    const int middle = width / 2;
    std::vector<uint8_t> wide(static_cast<size_t>(advance) * rows, 0);
    for (int r = 0; r < rows; ++r) {
        const uint8_t level = glyph.levels[static_cast<size_t>(r) * width + middle];
        for (int x = 0; x < advance; ++x) wide[static_cast<size_t>(r) * advance + x] = level;
    }
    glyph.levels = std::move(wide);
    m.black_box_x = advance;
    m.origin_x = 0;
}

}  // namespace lv::text
