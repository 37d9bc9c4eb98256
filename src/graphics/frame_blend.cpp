/*
 * Builds a transition frame into out from an old and a new frame: a whole-picture crossfade, or a
 * wipe whose edge blends up to 26 columns. Both return false without writing when any size differs
 * or out is empty.
 */
#include "graphics/frame_blend.h"

#include <algorithm>
#include <cstring>

#include "graphics/pixel_kernels.h"

namespace lv::graphics {
namespace {

bool same_size(const Surface& a, const Surface& b) {
    return a.width() == b.width() && a.height() == b.height();
}

// Colour channels weighted new * k + old * (255 - k); red and blue share one multiply.
inline uint32_t blend_opaque(uint32_t nw, uint32_t od, uint32_t k) {
    // Red and blue sit 16 bits apart, so one multiply by at most 255 keeps each product in its own
    // lane; k = 128, new red 200, old red 100 gives (25600 + 12700) >> 8 = 149.
    const uint32_t ko = 255 - k;
    uint32_t rb = (((nw & 0x00FF00FFu) * k + (od & 0x00FF00FFu) * ko) >> 8) & 0x00FF00FFu;
    uint32_t g = (((nw & 0x0000FF00u) * k + (od & 0x0000FF00u) * ko) >> 8) & 0x0000FF00u;
    return 0xFF000000u | rb | g;
}

}  // namespace

bool crossfade(Surface& out, const Surface& new_frame, const Surface& old_frame, int k,
               bool byte_weighting) {
    if (!same_size(out, new_frame) || !same_size(out, old_frame) || out.empty()) return false;
    const size_t n = out.pixel_count();
    if (byte_weighting) {
        active_kernels().crossfade(out.pixels(), new_frame.pixels(), old_frame.pixels(), n,
                                   static_cast<unsigned>(std::clamp(k, 0, 256)));
        return true;
    }
    const uint32_t kk = static_cast<uint32_t>(std::clamp(k, 0, 255));
    uint32_t* o = out.pixels();
    const uint32_t* a = new_frame.pixels();
    const uint32_t* b = old_frame.pixels();
    for (size_t i = 0; i < n; ++i) o[i] = blend_opaque(a[i], b[i], kk);
    return true;
}

bool soft_wipe(Surface& out, const Surface& old_frame, const Surface& new_frame, int edge) {
    if (!same_size(out, new_frame) || !same_size(out, old_frame) || out.empty()) return false;
    const int w = out.width();
    // Columns [0, lo) are new, [lo, hi) blended, [hi, w) old.
    const long long e = edge;
    // With edge 100 and w 640, lo = 75 and hi = 101; the clamps keep both in [0, w] with hi >= lo
    // for edges off either side.
    const int lo = static_cast<int>(std::clamp<long long>(e - 25, 0, w));
    const int hi = static_cast<int>(std::clamp<long long>(e + 1, lo, w));
    for (int y = 0; y < out.height(); ++y) {
        uint32_t* o = out.row(y);
        const uint32_t* nw = new_frame.row(y);
        const uint32_t* od = old_frame.row(y);
        std::memcpy(o, nw, static_cast<size_t>(lo) * 4);
        for (int j = lo; j < hi; ++j) {
            // e - j runs from 25 at lo down to 0 at the edge, so the weight is at most 250; column
            // 90 with edge 100 gets 100.
            const uint32_t weight = static_cast<uint32_t>((e - j) * 10) & 0xFF;
            o[j] = blend_opaque(nw[j], od[j], weight);
        }
        std::memcpy(o + hi, od + hi, static_cast<size_t>(w - hi) * 4);
    }
    return true;
}

}  // namespace lv::graphics
