#include "graphics/blit_clip.h"

namespace lv::graphics {

bool clip_blit(int x, int y, int w, int h, int sx, int sy, int src_w, int src_h,
               const PixelRect& bounds, BlitArea& out) {
    // 64-bit arithmetic: positions and sizes come from archives and scripts, and an
    // overflowing sum must not turn an off-screen rectangle into an on-screen one.
    long long dx = x, dy = y, dw = w, dh = h, ssx = sx, ssy = sy;

    // A negative source position shifts the destination by the same amount.
    if (ssy < 0) {
        dy -= ssy;
        dh += ssy;
        ssy = 0;
    }
    if (ssx < 0) {
        dx -= ssx;
        dw += ssx;
        ssx = 0;
    }
    // Cut at the source's right and bottom edges.
    if (ssx + dw > src_w) dw = src_w - ssx;
    if (ssy + dh > src_h) dh = src_h - ssy;
    if (dw <= 0 || dh <= 0 || ssx >= src_w || ssy >= src_h) return false;

    if (dy >= bounds.bottom || dx >= bounds.right) return false;

    // Off the top or left of the destination: start that far inside the source.
    if (dy < bounds.top) {
        long long cut = bounds.top - dy;
        dh -= cut;
        ssy += cut;
        dy = bounds.top;
    }
    if (dx < bounds.left) {
        long long cut = bounds.left - dx;
        dw -= cut;
        ssx += cut;
        dx = bounds.left;
    }
    if (dy + dh > bounds.bottom) dh = bounds.bottom - dy;
    if (dx + dw > bounds.right) dw = bounds.right - dx;

    if (dw <= 0 || dh <= 0) return false;
    out = {static_cast<int>(dx), static_cast<int>(dy),  static_cast<int>(dw),
           static_cast<int>(dh), static_cast<int>(ssx), static_cast<int>(ssy)};
    return true;
}

}  // namespace lv::graphics
