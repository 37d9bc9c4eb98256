#pragma once
// One animation loaded from an AnimeArchive with all its part pictures decoded, ready to
// draw any frame onto a surface. Drawing costs no file access.
#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/anime_archive.h"
#include "graphics/picture.h"

namespace lv::graphics {

class Surface;

class AnimationPlayer {
  public:
    // Looks the animation up by name prefix / by number (1-based) and loads every part in
    // order. False when the lookup fails or a part is damaged; the player then holds
    // nothing to play (draw_frame returns 0), so a caller's playback ends at once.
    bool load_named(AnimeArchive& archive, std::string_view name);
    bool load_numbered(AnimeArchive& archive, int64_t number);

    // Draws frame `frame` onto `screen` (later parts over earlier ones) and returns its
    // display time in units of 10 ms; 0, drawing nothing, when frame >= frame_count.
    uint32_t draw_frame(Surface& screen, uint32_t frame) const;

    // Forgets the animation: no parts, no frames, index 0.
    void clear();

    int index() const { return index_; }
    uint32_t part_count() const { return static_cast<uint32_t>(pictures_.size()); }
    uint32_t frame_count() const { return header_.frame_count; }
    const AnimeHeader& header() const { return header_; }
    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<std::vector<AnimeFrameEntry>>& frames() const { return frames_; }

  private:
    bool load_index(AnimeArchive& archive, int index);

    int index_ = 0;
    AnimeHeader header_;
    std::vector<Picture> pictures_;
    std::vector<std::vector<AnimeFrameEntry>> frames_;
};

}  // namespace lv::graphics
