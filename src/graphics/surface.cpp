/*
 * Owns a width x height buffer of packed pixels and clips or forwards operations on it. tint cuts
 * its rectangle to the surface and recolours it through a TintTable. The copy methods pass this
 * surface's pixels and size to blit or blit_tinted with the caller's coordinates.
 */
#include "graphics/surface.h"

#include <algorithm>

#include "graphics/blit.h"
#include "graphics/tint_table.h"
#include "platform/memory_hints.h"

namespace lv::graphics {

void Surface::create(int width, int height) {
    // Invalid sizes keep the old buffer and sizes unchanged.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    rect_ = {0, 0, width, height};
    // The count is computed in size_t so that width * height cannot overflow int.
    platform::assign_prefaulted(pixels_, static_cast<size_t>(width) * height, uint32_t{0});
}

void Surface::fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint32_t px = uint32_t{a} << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    std::fill(pixels_.begin(), pixels_.end(), px);
}

void Surface::tint(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, int k) {
    if (empty()) return;
    // Negative origins shrink the size: x = -3, w = 10 becomes x = 0, w = 7, and then w is cut to
    // width_ - x.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x >= width_ || y >= height_ || w <= 0 || h <= 0) return;
    w = std::min(w, width_ - x);
    h = std::min(h, height_ - y);
    const TintTable table(r, g, b, k);
    for (int yy = y; yy < y + h; ++yy) {
        uint32_t* p = row(yy) + x;
        for (int i = 0; i < w; ++i) p[i] = table.apply(p[i]);
    }
}

void Surface::tint_all(uint8_t r, uint8_t g, uint8_t b, int k) {
    tint(0, 0, width_, height_, r, g, b, k);
}

void Surface::copy_to(Surface& dst, bool alpha) const {
    blit({pixels(), width_, height_}, 0, 0, width_, height_, 0, 0, dst, alpha);
}

void Surface::copy_region_to(int x, int y, int w, int h, Surface& dst, int sx, int sy,
                             bool alpha) const {
    blit({pixels(), width_, height_}, x, y, w, h, sx, sy, dst, alpha);
}

void Surface::tinted_copy_region_to(int x, int y, int w, int h, Surface& dst, int sx, int sy,
                                    uint32_t colour, int k) const {
    blit_tinted({pixels(), width_, height_}, x, y, w, h, sx, sy, dst, colour, k);
}

}  // namespace lv::graphics
