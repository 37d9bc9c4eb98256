#pragma once
// Building and inspecting animation archives (magic "ANIMEIMAGE"): a table of named
// animations, each made of part pictures that stay the same for the whole animation and
// a frame list saying, per frame, whether each part shows, where, and how opaque.
//
// File layout (little-endian, unsigned 32-bit unless said):
//   "ANIMEIMAGE", entry count N, N offsets (here: each entry header's file offset),
//   N entry headers {name length + name, word0, word1, part count, part-table offset,
//                    frame count, two reserved values, frame times (count + values,
//                    in 10 ms units), second list, third list},
//   then per entry its part table {rect (l, t, r, b signed), block offset,
//                                  frame count x {reserved, visible, x, y, alpha}}
//   followed by its picture blocks {length n, n bytes of a compression container}.
//
// pack-anime reads a TOML manifest (docs/sample-game.md):
//   [[animation]] name, frame_times, optional word0, word1, reserved, second_list,
//   third_list, compression ("stored", "zlib", "bzip2"), level;
//   [[animation.part]] file (PNG beside the manifest), left, top, and either
//   frames = [[visible, x, y, alpha], ...] (one per frame) or
//   keys = [{frame, x, y, alpha, visible}, ...] (linear in between, held outside).
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"

namespace lv::authoring {

inline constexpr std::string_view kAnimeArchiveMagic = "ANIMEIMAGE";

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

// A key of the shorthand frame list: from this frame on the part moves linearly toward
// the next key; before the first key and after the last the nearest key holds.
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

// What an archive's table says, for tools and tests. Every count and offset is bounded
// by the data: a table that does not fit fails with a reason.
struct AnimePartInfo {
    graphics::PixelRect rect;
    uint32_t data_offset = 0;
    std::vector<AnimeFrame> frames;
    uint32_t block_length = 0;  // the length word in front of the container
};
struct AnimeEntryInfo {
    std::string name;
    uint32_t word0 = 0, word1 = 0;
    uint32_t part_count = 0;
    uint32_t parts_offset = 0;
    uint32_t frame_count = 0;
    uint32_t reserved[2] = {0, 0};
    std::vector<uint32_t> frame_times, second_list, third_list;
    std::vector<AnimePartInfo> parts;
};
struct AnimeArchiveInfo {
    std::vector<uint32_t> offsets;
    std::vector<AnimeEntryInfo> entries;
};
bool read_anime_archive(std::span<const uint8_t> data, AnimeArchiveInfo& info, std::string& error);

// For `lvtool list`: the animations and their parts; returns the exit code.
int list_anime_archive(const std::string& path, std::FILE* out);

// pack-anime: reads the manifest and the PNG files it names and writes the archive.
bool pack_anime_archive(const std::string& manifest_path, const std::string& output_path,
                        std::string& error);

}  // namespace lv::authoring
