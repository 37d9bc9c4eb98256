#pragma once
// Row kernels of the blend rules, in a scalar form and in vector forms that give
// bit-identical results. The best form for the processor is chosen once at start-up;
// the others stay reachable so tests can compare them.
#include <cstddef>
#include <cstdint>

namespace lv::graphics {

struct PixelKernels {
    const char* name;
    // Alpha-over: s.alpha 255 copies, 0 keeps, onto a transparent d copies, otherwise
    // d.c = ((255 - a) * d.c + a * s.c) >> 8 and d.alpha = max(d.alpha, a).
    void (*alpha_over)(uint32_t* dst, const uint32_t* src, size_t n);
    // Opacity blend at level k (1..255); see the draw_faded rule.
    void (*opacity)(uint32_t* dst, const uint32_t* src, size_t n, unsigned k);
    // Crossfade with the byte weighting: every byte, alpha included, becomes
    // (new * k + old * (256 - k)) >> 8, k in 0..255.
    void (*crossfade)(uint32_t* out, const uint32_t* new_px, const uint32_t* old_px, size_t n,
                      unsigned k);
};

const PixelKernels& scalar_kernels();
// Null when the processor lacks the instruction set (or the build is not for x86).
const PixelKernels* sse2_kernels();
const PixelKernels* avx2_kernels();
// The fastest form this processor runs.
const PixelKernels& active_kernels();

}  // namespace lv::graphics
