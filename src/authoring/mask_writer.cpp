/*
 * Builds transition masks. make_mask_pattern fills a width x height byte grid row by row in one of
 * three orders, and build_mask_file puts the 20-byte header in front of such a grid.
 */
#include "authoring/mask_writer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "persist/byte_writer.h"

namespace lv::authoring {

std::vector<uint8_t> build_mask_file(const std::vector<uint8_t>& mask) {
    persist::ByteWriter w;
    w.put_bytes("MST", 3);
    for (int i = 0; i < 9; ++i) w.put_u8(0);
    w.put_u32(static_cast<uint32_t>(mask.size()));
    w.put_u32(0);
    w.put_bytes(mask);
    return w.take();
}

std::vector<uint8_t> make_mask_pattern(MaskPattern pattern, int width, int height, uint32_t seed) {
    // A zero or negative size gives an empty mask.
    if (width <= 0 || height <= 0) return {};
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> mask(count);
    switch (pattern) {
        case MaskPattern::LeftToRight:
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    mask[static_cast<size_t>(y) * width + x] =
                        static_cast<uint8_t>(width == 1 ? 0 : x * 255 / (width - 1));
            break;
        case MaskPattern::Radial: {
            const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
            // Distances are scaled by the centre-to-corner distance, so the centre is 0 and the
            // corners are 255. A 1x1 mask has far = 0 and stays 0.
            const double far = std::hypot(cx, cy);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const double d = far > 0 ? std::hypot(x - cx, y - cy) / far : 0.0;
                    mask[static_cast<size_t>(y) * width + x] =
                        static_cast<uint8_t>(std::lround(std::min(d, 1.0) * 255));
                }
            break;
        }
        case MaskPattern::Dissolve: {
            // Spread the levels evenly, then scatter them.
            for (size_t i = 0; i < count; ++i) mask[i] = static_cast<uint8_t>(i * 256 / count);
            std::mt19937 random(seed);
            // For a given standard library, the scattered order is fixed by the seed.
            std::shuffle(mask.begin(), mask.end(), random);
            break;
        }
    }
    return mask;
}

}  // namespace lv::authoring
