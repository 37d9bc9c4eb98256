#pragma once
// The key shorthand of a part's frame list: a few keys, linear in between, instead of
// one entry per frame. pack-anime's manifests and the sample generator use it.
#include <cstdint>
#include <span>
#include <vector>

#include "authoring/anime_archive_writer.h"

namespace lv::authoring {

// From this frame on the part moves linearly toward the next key; before the first key
// and after the last the nearest key holds.
struct AnimeKey {
    uint32_t frame = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t alpha = 255;
    bool visible = true;
};

// One frame per frame number 0 .. frame_count - 1. Keys must be in rising frame order;
// visibility and alpha 0 are taken from the earlier key of each stretch.
std::vector<AnimeFrame> frames_from_keys(std::span<const AnimeKey> keys, uint32_t frame_count);

}  // namespace lv::authoring
