/*
 * Loads one animation from an AnimeArchive into memory and draws its frames. A load first clears
 * the player, then looks up the entry index and decodes every part's picture and frame list
 * through the archive. Only when all parts succeed are the header, pictures and frames replaced
 * together, so draw_frame sees either a complete animation or none.
 */
#include "graphics/animation_player.h"

#include "graphics/surface.h"

namespace lv::graphics {

bool AnimationPlayer::load_named(AnimeArchive& archive, std::string_view name) {
    return load_index(archive, archive.find(name));
}

bool AnimationPlayer::load_numbered(AnimeArchive& archive, int64_t number) {
    return load_index(archive, archive.get(number));
}

bool AnimationPlayer::load_index(AnimeArchive& archive, int index) {
    clear();
    index_ = index;
    // A failed lookup leaves the negative index in index_ while header, pictures and frames stay
    // empty.
    if (index < 0) return false;
    const AnimeHeader& h = archive.entries()[static_cast<size_t>(index)];
    // A failed load must not leave the frame list of an earlier animation behind: that
    // would play its timing over missing pictures instead of ending at once.
    std::vector<Picture> pictures(h.part_count);
    std::vector<std::vector<AnimeFrameEntry>> frames(h.part_count);
    for (uint32_t p = 0; p < h.part_count; ++p)
        if (!archive.load_part(index, static_cast<int>(p), pictures[p], frames[p])) return false;
    header_ = h;
    pictures_ = std::move(pictures);
    frames_ = std::move(frames);
    return true;
}

uint32_t AnimationPlayer::draw_frame(Surface& screen, uint32_t frame) const {
    // After clear, frame_count is 0, so every frame returns 0; jingle_playing treats 0 as the end
    // of the animation.
    if (frame >= header_.frame_count || frame >= header_.frame_times.size()) return 0;
    for (size_t i = 0; i < pictures_.size(); ++i) {
        if (frame >= frames_[i].size()) continue;
        const AnimeFrameEntry& f = frames_[i][frame];
        // Only entries with visible equal to 1 and nonzero alpha draw. Alpha 255 or more copies
        // the part, and 1 to 254 goes through the faded draw.
        if (f.visible != 1 || f.alpha == 0) continue;
        const Picture& p = pictures_[i];
        const PixelRect& r = p.rect();
        if (f.alpha >= 255)
            p.draw_region(f.x, f.y, p.width(), p.height(), screen, r.left, r.top, true);
        else
            p.draw_region_faded(f.x, f.y, p.width(), p.height(), screen, r.left, r.top,
                                static_cast<int>(f.alpha));
    }
    return header_.frame_times[frame];
}

void AnimationPlayer::clear() {
    index_ = 0;
    header_ = AnimeHeader{};
    pictures_.clear();
    frames_.clear();
}

}  // namespace lv::graphics
