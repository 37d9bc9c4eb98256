/*
 * Picks the blend kernels once, preferring AVX2, then SSE2, then scalar, and keeps that choice in
 * a function-local static.
 */
#include "graphics/pixel_kernels.h"

namespace lv::graphics {

const PixelKernels& active_kernels() {
    static const PixelKernels& chosen = []() -> const PixelKernels& {
        if (const PixelKernels* k = avx2_kernels()) return *k;
        if (const PixelKernels* k = sse2_kernels()) return *k;
        return scalar_kernels();
    }();
    return chosen;
}

}  // namespace lv::graphics
