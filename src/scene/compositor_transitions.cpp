// The compositor's transition steps and its mask.
#include <algorithm>

#include "graphics/frame_blend.h"
#include "scene/compositor.h"

namespace lv::scene {

bool Compositor::crossfade_step(graphics::Surface& screen, int level) const {
    const graphics::Surface* now = current_surface();
    if (!now) return level >= 256;
    if (level >= 256) {
        now->copy_to(screen, false);
        return true;
    }
    // The byte weighting is used on every processor, so a transition looks the same
    // everywhere (level 0 shows exactly the old frame).
    graphics::crossfade(screen, *now, *previous_surface(), std::max(level, 0), true);
    return false;
}

bool Compositor::mask_wipe_step(graphics::Surface& screen, int level) const {
    const graphics::Surface* now = current_surface();
    if (!now || mask_.size() < screen.pixel_count() || screen.empty()) return false;
    if (level > 255) {
        now->copy_to(screen, false);
        return true;
    }
    const graphics::Surface& old = *previous_surface();
    if (old.pixel_count() != screen.pixel_count() || now->pixel_count() != screen.pixel_count())
        return false;
    const uint8_t* m = mask_.data();
    const uint32_t* a = now->pixels();
    const uint32_t* b = old.pixels();
    uint32_t* s = screen.pixels();
    for (size_t i = 0, n = screen.pixel_count(); i < n; ++i) {
        const uint32_t from = static_cast<int>(m[i]) <= level ? a[i] : b[i];
        s[i] = (s[i] & 0xFF000000u) | (from & 0x00FFFFFFu);
    }
    return true;
}

bool Compositor::mask_fade_step(graphics::Surface& screen, uint32_t colour, int level) const {
    if (mask_.empty() || mask_.size() < screen.pixel_count()) return false;
    const uint8_t* m = mask_.data();
    uint32_t* s = screen.pixels();
    colour &= 0x00FFFFFFu;
    for (size_t i = 0, n = screen.pixel_count(); i < n; ++i)
        if (static_cast<int>(m[i]) < level) s[i] = (s[i] & 0xFF000000u) | colour;
    return true;
}

bool Compositor::load_mask(const std::string& path) {
    if (!mask_.load(path)) return false;
    // The masked steps read one byte per canvas pixel: a shorter mask is refused.
    const size_t canvas_pixels =
        static_cast<size_t>(canvas_.width()) * static_cast<size_t>(canvas_.height());
    if (!mask_.empty() && mask_.size() < canvas_pixels) {
        mask_.clear();
        return false;
    }
    return true;
}

}  // namespace lv::scene
