/*
 * Draws a rectangle of any pixel block onto a Surface as an opaque or alpha-over copy, an opacity
 * blend or a colour tint. Each entry point runs the shared clip into a BlitArea whose source and
 * destination spans lie inside their images, then walks its rows. src_row turns that area into a
 * source row pointer with stride = width.
 */
#include "graphics/blit.h"

#include <cstring>

#include "graphics/blit_clip.h"
#include "graphics/pixel_kernels.h"
#include "graphics/tint_table.h"

namespace lv::graphics {
namespace {

bool clip(const PixelView& src, int x, int y, int w, int h, int sx, int sy, const Surface& dst,
          BlitArea& area) {
    // A null source or an empty destination draws nothing; otherwise the whole destination rect
    // bounds the copy.
    if (!src.pixels || dst.empty()) return false;
    return clip_blit(x, y, w, h, sx, sy, src.width, src.height, dst.rect(), area);
}

const uint32_t* src_row(const PixelView& src, const BlitArea& a, int row) {
    // Widened to size_t before multiplying, so a large row offset cannot overflow int.
    return src.pixels + static_cast<size_t>(a.sy + row) * src.width + a.sx;
}

}  // namespace

void blit(const PixelView& src, int x, int y, int w, int h, int sx, int sy, Surface& dst,
          bool alpha) {
    BlitArea a;
    if (!clip(src, x, y, w, h, sx, sy, dst, a)) return;
    if (!alpha) {
        const size_t bytes = static_cast<size_t>(a.w) * 4;
        // A full-width copy between equal strides is one contiguous block.
        if (a.x == 0 && a.sx == 0 && a.w == dst.width() && a.w == src.width) {
            std::memmove(dst.row(a.y), src_row(src, a, 0), bytes * a.h);
            return;
        }
        // Copying within one surface: walk rows away from the overlap.
        const bool upward = src.pixels == dst.pixels() && a.y > a.sy;
        for (int i = 0; i < a.h; ++i) {
            // When the destination lies below the source in the same surface, rows go bottom first
            // so none is overwritten before it is read; a.h = 3 gives rows 2, 1, 0.
            const int r = upward ? a.h - 1 - i : i;
            std::memmove(dst.row(a.y + r) + a.x, src_row(src, a, r), bytes);
        }
        return;
    }
    const PixelKernels& k = active_kernels();
    for (int r = 0; r < a.h; ++r) k.alpha_over(dst.row(a.y + r) + a.x, src_row(src, a, r), a.w);
}

void blit_faded(const PixelView& src, int x, int y, int w, int h, int sx, int sy, Surface& dst,
                int k) {
    if (k <= 0) return;
    if (k > 255) k = 255;
    BlitArea a;
    if (!clip(src, x, y, w, h, sx, sy, dst, a)) return;
    const PixelKernels& kern = active_kernels();
    for (int r = 0; r < a.h; ++r)
        kern.opacity(dst.row(a.y + r) + a.x, src_row(src, a, r), a.w, static_cast<unsigned>(k));
}

void blit_tinted(const PixelView& src, int x, int y, int w, int h, int sx, int sy, Surface& dst,
                 uint32_t colour, int k) {
    BlitArea a;
    if (!clip(src, x, y, w, h, sx, sy, dst, a)) return;
    const TintTable table(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                          static_cast<uint8_t>(colour), k);
    for (int r = 0; r < a.h; ++r) {
        const uint32_t* s = src_row(src, a, r);
        uint32_t* d = dst.row(a.y + r) + a.x;
        // The result is made opaque whatever the source alpha.
        for (int i = 0; i < a.w; ++i) d[i] = table.apply(s[i]) | 0xFF000000u;
    }
}

}  // namespace lv::graphics
