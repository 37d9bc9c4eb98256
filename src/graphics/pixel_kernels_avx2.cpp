// AVX2 forms of the blend kernels, eight pixels per step, compiled with a target
// attribute so the rest of the program keeps the baseline instruction set. Unpacking
// and packing work within 128-bit lanes, which keeps every pixel in its place.
#include "graphics/pixel_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Each function carrying this may use AVX2 instructions, so none may run until avx2_kernels has
// seen processor support.
#define LV_AVX2 __attribute__((target("avx2")))

namespace lv::graphics {
namespace {

LV_AVX2 inline __m256i load(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
LV_AVX2 inline void store(uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
// After unpacking, a pixel fills four 16-bit lanes with its channel bytes from low to high, alpha
// last; control 0xFF copies that last lane over all four, in each half of each 128-bit lane.
LV_AVX2 inline __m256i spread_alpha(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, 0xFF), 0xFF);
}
// With weights summing to 255 or 256, d * wd + s * ws is at most 255 * 256 = 65280, so the 16-bit
// lanes never wrap and the logical shift is exact.
LV_AVX2 inline __m256i mix16(__m256i d16, __m256i s16, __m256i wd, __m256i ws) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(d16, wd), _mm256_mullo_epi16(s16, ws)), 8);
}
// blendv takes each byte from a where the mask byte's top bit is set; each mask used here is all
// ones or all zeros per element.
LV_AVX2 inline __m256i select(__m256i mask, __m256i a, __m256i b) {
    return _mm256_blendv_epi8(b, a, mask);
}

LV_AVX2 void alpha_over(uint32_t* dst, const uint32_t* src, size_t n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i c255 = _mm256_set1_epi16(255);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = load(src + i);
        __m256i sa = _mm256_and_si256(s, amask);
        __m256i m255 = _mm256_cmpeq_epi32(sa, amask);
        __m256i m0 = _mm256_cmpeq_epi32(sa, zero);
        // movemask gives -1 only when all 32 bytes are set: eight opaque sources are stored
        // unread, and eight transparent ones leave the destination as it is.
        if (_mm256_movemask_epi8(m255) == -1) {
            store(dst + i, s);
            continue;
        }
        if (_mm256_movemask_epi8(m0) == -1) continue;
        __m256i d = load(dst + i);
        __m256i md0 = _mm256_cmpeq_epi32(_mm256_and_si256(d, amask), zero);
        // Within each 128-bit lane, the lo halves hold pixels 0, 1 and 4, 5, and the hi halves
        // hold 2, 3 and 6, 7; packus joins them back in the same order.
        __m256i s_lo = _mm256_unpacklo_epi8(s, zero), s_hi = _mm256_unpackhi_epi8(s, zero);
        __m256i d_lo = _mm256_unpacklo_epi8(d, zero), d_hi = _mm256_unpackhi_epi8(d, zero);
        __m256i a_lo = spread_alpha(s_lo), a_hi = spread_alpha(s_hi);
        __m256i r_lo = mix16(d_lo, s_lo, _mm256_sub_epi16(c255, a_lo), a_lo);
        __m256i r_hi = mix16(d_hi, s_hi, _mm256_sub_epi16(c255, a_hi), a_hi);
        // No mixed byte exceeds 255, so packus does not clamp; the alpha byte is the larger of the
        // two alphas.
        __m256i blended =
            _mm256_or_si256(_mm256_andnot_si256(amask, _mm256_packus_epi16(r_lo, r_hi)),
                            _mm256_and_si256(_mm256_max_epu8(d, s), amask));
        // The source is copied where it is opaque, or where it is partly transparent over a
        // transparent destination; a transparent source then keeps the destination.
        __m256i take_s = _mm256_or_si256(m255, _mm256_andnot_si256(m0, md0));
        __m256i res = select(take_s, s, blended);
        store(dst + i, select(m0, d, res));
    }
    if (i < n) scalar_kernels().alpha_over(dst + i, src + i, n - i);
}

LV_AVX2 void opacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned k) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i k16 = _mm256_set1_epi16(static_cast<short>(k));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = load(src + i);
        __m256i sa = _mm256_and_si256(s, amask);
        __m256i m0 = _mm256_cmpeq_epi32(sa, zero);
        if (_mm256_movemask_epi8(m0) == -1) continue;
        __m256i m255 = _mm256_cmpeq_epi32(sa, amask);
        __m256i d = load(dst + i);
        __m256i s_lo = _mm256_unpacklo_epi8(s, zero), s_hi = _mm256_unpackhi_epi8(s, zero);
        __m256i d_lo = _mm256_unpacklo_epi8(d, zero), d_hi = _mm256_unpackhi_epi8(d, zero);
        __m256i a_lo = spread_alpha(s_lo), a_hi = spread_alpha(s_hi);
        // a * k is at most 255 * 255, so the 16-bit product is exact: a = 128 and k = 200 give
        // 25600 >> 8 = 100.
        __m256i w_lo = _mm256_srli_epi16(_mm256_mullo_epi16(a_lo, k16), 8);
        __m256i w_hi = _mm256_srli_epi16(_mm256_mullo_epi16(a_hi, k16), 8);
        w_lo = select(_mm256_cmpeq_epi16(a_lo, c255), k16, w_lo);
        w_hi = select(_mm256_cmpeq_epi16(a_hi, c255), k16, w_hi);
        __m256i r_lo = mix16(d_lo, s_lo, _mm256_sub_epi16(c255, w_lo), w_lo);
        __m256i r_hi = mix16(d_hi, s_hi, _mm256_sub_epi16(c255, w_hi), w_hi);
        __m256i colour = _mm256_andnot_si256(amask, _mm256_packus_epi16(r_lo, r_hi));
        // An opaque source makes the result opaque; otherwise the destination's alpha stays.
        __m256i alpha = select(m255, amask, _mm256_and_si256(d, amask));
        store(dst + i, select(m0, d, _mm256_or_si256(colour, alpha)));
    }
    if (i < n) scalar_kernels().opacity(dst + i, src + i, n - i, k);
}

LV_AVX2 void crossfade(uint32_t* out, const uint32_t* new_px, const uint32_t* old_px, size_t n,
                       unsigned k) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i kn = _mm256_set1_epi16(static_cast<short>(k));
    // k runs 0..255, so the old weight runs 1..256 and still fits a 16-bit lane; k = 128 gives the
    // floor of the average of every byte, alpha included.
    const __m256i ko = _mm256_set1_epi16(static_cast<short>(256 - k));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i a = load(new_px + i), b = load(old_px + i);
        __m256i r_lo = mix16(_mm256_unpacklo_epi8(b, zero), _mm256_unpacklo_epi8(a, zero), ko, kn);
        __m256i r_hi = mix16(_mm256_unpackhi_epi8(b, zero), _mm256_unpackhi_epi8(a, zero), ko, kn);
        store(out + i, _mm256_packus_epi16(r_lo, r_hi));
    }
    if (i < n) scalar_kernels().crossfade(out + i, new_px + i, old_px + i, n - i, k);
}

}  // namespace

const PixelKernels* avx2_kernels() {
    // The check runs on each call; the table is built only once support has been seen.
    if (!__builtin_cpu_supports("avx2")) return nullptr;
    static const PixelKernels k{"avx2", alpha_over, opacity, crossfade};
    return &k;
}

}  // namespace lv::graphics

#else

namespace lv::graphics {
const PixelKernels* avx2_kernels() {
    return nullptr;
}
}  // namespace lv::graphics

#endif
