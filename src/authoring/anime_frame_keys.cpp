/*
 * Expands sparse keys into one frame per frame number. For each frame it finds the last key at or
 * before it, then interpolates linearly toward the next key, or holds that key's values before the
 * first key and after the last.
 */
#include "authoring/anime_frame_keys.h"

#include <cmath>

namespace lv::authoring {

std::vector<AnimeFrame> frames_from_keys(std::span<const AnimeKey> keys, uint32_t frame_count) {
    std::vector<AnimeFrame> frames(frame_count);
    if (keys.empty()) return frames;
    for (uint32_t f = 0; f < frame_count; ++f) {
        size_t k = 0;
        while (k + 1 < keys.size() && keys[k + 1].frame <= f) ++k;
        const AnimeKey& a = keys[k];
        AnimeFrame& out = frames[f];
        out.visible = a.visible ? 1 : 0;
        // f < keys[0].frame also lands here, with k still 0, so frames before the first key take
        // its values.
        if (f <= a.frame || k + 1 == keys.size()) {
            out.x = a.x;
            out.y = a.y;
            out.alpha = a.alpha;
            continue;
        }
        const AnimeKey& b = keys[k + 1];
        // Example: key a at frame 0 with x 0, key b at frame 10 with x 100; frame 4 gives t = 0.4
        // and x = 40, rounded to nearest.
        const double t = double(f - a.frame) / double(b.frame - a.frame);
        auto mix = [t](double u, double v) { return u + (v - u) * t; };
        out.x = static_cast<int32_t>(std::lround(mix(a.x, b.x)));
        out.y = static_cast<int32_t>(std::lround(mix(a.y, b.y)));
        out.alpha = static_cast<uint32_t>(std::lround(mix(a.alpha, b.alpha)));
        // A fade-in from alpha 0 stays hidden on frames that still round to alpha 0.
        if (a.alpha == 0 && out.alpha == 0) out.visible = 0;
    }
    return frames;
}

}  // namespace lv::authoring
