#pragma once
// Builds animation archives (magic "ANIMEIMAGE"; layout and reader in
// graphics/anime_archive.h) from animations held in memory: a table of named animations,
// each made of part pictures that stay the same for the whole animation and a frame list
// saying, per frame, whether each part shows, where, and how opaque. The offset table
// holds each entry header's file offset; each animation's part table is followed by its
// parts' picture blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/surface.h"

namespace lv::authoring {

struct AnimeFrame {
    uint32_t reserved = 0;
    uint32_t visible = 1;  // drawn only when 1
    int32_t x = 0;         // where the part's top-left corner goes
    int32_t y = 0;
    uint32_t alpha = 255;  // 255 own alpha, 1..254 faded, 0 not drawn
    bool operator==(const AnimeFrame&) const = default;
};

struct AnimePart {
    graphics::PixelRect rect;      // the picture's rectangle; pixels cover it
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down
    std::vector<AnimeFrame> frames;
    uint32_t format_id = 1;  // container: 0 stored, 1 zlib, 2 bzip2
    int level = 9;
};

struct AnimeEntry {
    std::string name;  // Shift-JIS bytes, stored as they are
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    uint32_t reserved[2] = {0, 0};
    std::vector<uint32_t> frame_times;  // one per frame, 10 ms units
    std::vector<uint32_t> second_list;
    std::vector<uint32_t> third_list;
    std::vector<AnimePart> parts;  // every part has frame_times.size() frames
};

// The archive's bytes. False, with the reason, when there is no entry, a part's pixels do
// not cover its rectangle, its frame list does not have one entry per frame, or the file
// would pass 4 GiB.
bool build_anime_archive(const std::vector<AnimeEntry>& entries, std::vector<uint8_t>& out,
                         std::string& error);
bool write_anime_archive(const std::string& path, const std::vector<AnimeEntry>& entries,
                         std::string& error);

}  // namespace lv::authoring
