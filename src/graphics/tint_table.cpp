/*
 * Builds each channel's table once per call, after clamping k to 0..255. For v = 200, target 0 and
 * k = 128, the entry is 25400 >> 8 = 99.
 */
#include "graphics/tint_table.h"

#include <algorithm>

namespace lv::graphics {

TintTable::TintTable(uint8_t r, uint8_t g, uint8_t b, int k) {
    const int kk = std::clamp(k, 0, 255);
    for (int v = 0; v < 256; ++v) {
        r_[v] = static_cast<uint8_t>((v * (255 - kk) + r * kk) >> 8);
        g_[v] = static_cast<uint8_t>((v * (255 - kk) + g * kk) >> 8);
        b_[v] = static_cast<uint8_t>((v * (255 - kk) + b * kk) >> 8);
    }
}

}  // namespace lv::graphics
