#include "graphics/pixel_kernels.h"

namespace lv::graphics {
namespace {

// Red and blue share one 32-bit multiply, green another: each 16-bit half holds a
// product of at most 255 * 255, so the halves never carry into each other.
inline uint32_t mix(uint32_t d, uint32_t s, uint32_t w_d, uint32_t w_s) {
    uint32_t rb = (((d & 0x00FF00FFu) * w_d + (s & 0x00FF00FFu) * w_s) >> 8) & 0x00FF00FFu;
    uint32_t g = (((d & 0x0000FF00u) * w_d + (s & 0x0000FF00u) * w_s) >> 8) & 0x0000FF00u;
    return rb | g;
}

void alpha_over(uint32_t* dst, const uint32_t* src, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = src[i];
        uint32_t a = s >> 24;
        if (a == 255) {
            dst[i] = s;
        } else if (a != 0) {
            uint32_t d = dst[i];
            uint32_t da = d >> 24;
            if (da == 0) {
                dst[i] = s;
            } else {
                uint32_t out_a = da > a ? da : a;
                dst[i] = mix(d, s, 255 - a, a) | (out_a << 24);
            }
        }
    }
}

void opacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned k) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = src[i];
        uint32_t a = s >> 24;
        if (a == 0) continue;
        uint32_t d = dst[i];
        if (a == 255) {
            dst[i] = mix(d, s, 255 - k, k) | 0xFF000000u;
        } else {
            uint32_t m = (a * k) >> 8;
            dst[i] = mix(d, s, 255 - m, m) | (d & 0xFF000000u);
        }
    }
}

void crossfade(uint32_t* out, const uint32_t* new_px, const uint32_t* old_px, size_t n,
               unsigned k) {
    uint32_t kn = k, ko = 256 - k;
    for (size_t i = 0; i < n; ++i) {
        uint32_t nw = new_px[i], od = old_px[i];
        // Each 16-bit half stays below 255 * 256, so two channels share a multiply.
        uint32_t rb = (((nw & 0x00FF00FFu) * kn + (od & 0x00FF00FFu) * ko) >> 8) & 0x00FF00FFu;
        uint32_t ag =
            ((((nw >> 8) & 0x00FF00FFu) * kn + ((od >> 8) & 0x00FF00FFu) * ko)) & 0xFF00FF00u;
        out[i] = rb | ag;
    }
}

}  // namespace

const PixelKernels& scalar_kernels() {
    static const PixelKernels k{"scalar", alpha_over, opacity, crossfade};
    return k;
}

}  // namespace lv::graphics
