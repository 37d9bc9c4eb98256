// SSE2 forms of the blend kernels, four pixels per step. Every lane computes the same
// 16-bit products as the scalar rule, so the results are bit-identical.
#include "graphics/pixel_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

namespace lv::graphics {
namespace {

inline __m128i load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Each pixel's alpha repeated over its four 16-bit lanes.
inline __m128i spread_alpha(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
}

// (d * wd + s * ws) >> 8 per 16-bit lane; the sum stays below 65536.
inline __m128i mix16(__m128i d16, __m128i s16, __m128i wd, __m128i ws) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, wd), _mm_mullo_epi16(s16, ws)), 8);
}

// SSE2 has no byte blend, so the mask picks a and its complement picks b; each mask used here is
// all ones or all zeros per element.
inline __m128i select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

void alpha_over(uint32_t* dst, const uint32_t* src, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i c255 = _mm_set1_epi16(255);
    size_t i = 0;
    // Four pixels per step; the zero to three left over go through the scalar kernel.
    for (; i + 4 <= n; i += 4) {
        __m128i s = load(src + i);
        __m128i sa = _mm_and_si128(s, amask);
        __m128i m255 = _mm_cmpeq_epi32(sa, amask);
        __m128i m0 = _mm_cmpeq_epi32(sa, zero);
        // movemask gives 0xFFFF only when all 16 bytes are set: four opaque sources are stored
        // without reading the destination, and four transparent ones are skipped.
        if (_mm_movemask_epi8(m255) == 0xFFFF) {
            store(dst + i, s);
            continue;
        }
        if (_mm_movemask_epi8(m0) == 0xFFFF) continue;
        __m128i d = load(dst + i);
        __m128i md0 = _mm_cmpeq_epi32(_mm_and_si128(d, amask), zero);
        // lo holds pixels 0 and 1 and hi holds pixels 2 and 3, each as four 16-bit channels;
        // packus rejoins them in order, without clamping, since each mix is at most 255.
        __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
        __m128i d_lo = _mm_unpacklo_epi8(d, zero), d_hi = _mm_unpackhi_epi8(d, zero);
        __m128i a_lo = spread_alpha(s_lo), a_hi = spread_alpha(s_hi);
        __m128i r_lo = mix16(d_lo, s_lo, _mm_sub_epi16(c255, a_lo), a_lo);
        __m128i r_hi = mix16(d_hi, s_hi, _mm_sub_epi16(c255, a_hi), a_hi);
        // The three colour bytes come from the mix, and _mm_max_epu8 over the alpha byte gives the
        // larger of the two alphas.
        __m128i blended = _mm_or_si128(_mm_andnot_si128(amask, _mm_packus_epi16(r_lo, r_hi)),
                                       _mm_and_si128(_mm_max_epu8(d, s), amask));
        // Per pixel, an opaque source copies, a partly transparent source over a transparent
        // destination copies, a transparent source keeps the destination, and the rest blend.
        __m128i take_s = _mm_or_si128(m255, _mm_andnot_si128(m0, md0));
        __m128i res = select(take_s, s, blended);
        store(dst + i, select(m0, d, res));
    }
    if (i < n) scalar_kernels().alpha_over(dst + i, src + i, n - i);
}

void opacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned k) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i k16 = _mm_set1_epi16(static_cast<short>(k));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = load(src + i);
        __m128i sa = _mm_and_si128(s, amask);
        __m128i m0 = _mm_cmpeq_epi32(sa, zero);
        if (_mm_movemask_epi8(m0) == 0xFFFF) continue;
        __m128i m255 = _mm_cmpeq_epi32(sa, amask);
        __m128i d = load(dst + i);
        __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
        __m128i d_lo = _mm_unpacklo_epi8(d, zero), d_hi = _mm_unpackhi_epi8(d, zero);
        __m128i a_lo = spread_alpha(s_lo), a_hi = spread_alpha(s_hi);
        // Weight: k for opaque pixels, (a * k) >> 8 for partly transparent ones.
        __m128i w_lo = _mm_srli_epi16(_mm_mullo_epi16(a_lo, k16), 8);
        __m128i w_hi = _mm_srli_epi16(_mm_mullo_epi16(a_hi, k16), 8);
        // Opaque lanes take k itself: for a = 255 and k = 200, (255 * 200) >> 8 would give 199.
        w_lo = select(_mm_cmpeq_epi16(a_lo, c255), k16, w_lo);
        w_hi = select(_mm_cmpeq_epi16(a_hi, c255), k16, w_hi);
        __m128i r_lo = mix16(d_lo, s_lo, _mm_sub_epi16(c255, w_lo), w_lo);
        __m128i r_hi = mix16(d_hi, s_hi, _mm_sub_epi16(c255, w_hi), w_hi);
        __m128i colour = _mm_andnot_si128(amask, _mm_packus_epi16(r_lo, r_hi));
        // Alpha becomes 255 under an opaque source and otherwise stays the destination's.
        __m128i alpha = select(m255, amask, _mm_and_si128(d, amask));
        store(dst + i, select(m0, d, _mm_or_si128(colour, alpha)));
    }
    if (i < n) scalar_kernels().opacity(dst + i, src + i, n - i, k);
}

void crossfade(uint32_t* out, const uint32_t* new_px, const uint32_t* old_px, size_t n,
               unsigned k) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i kn = _mm_set1_epi16(static_cast<short>(k));
    // k is 0..255, so the old weight 256 - k fits a 16-bit lane, and the two weights sum to 256,
    // keeping each sum at most 255 * 256.
    const __m128i ko = _mm_set1_epi16(static_cast<short>(256 - k));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i a = load(new_px + i), b = load(old_px + i);
        __m128i r_lo = mix16(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(a, zero), ko, kn);
        __m128i r_hi = mix16(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(a, zero), ko, kn);
        // All four bytes are mixed, alpha included, so the output alpha fades too.
        store(out + i, _mm_packus_epi16(r_lo, r_hi));
    }
    if (i < n) scalar_kernels().crossfade(out + i, new_px + i, old_px + i, n - i, k);
}

}  // namespace

// The table is built on the first call and returned from then on.
const PixelKernels* sse2_kernels() {
    static const PixelKernels k{"sse2", alpha_over, opacity, crossfade};
    return &k;
}

}  // namespace lv::graphics

#else

namespace lv::graphics {
const PixelKernels* sse2_kernels() {
    return nullptr;
}
}  // namespace lv::graphics

#endif
