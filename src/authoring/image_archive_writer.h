#pragma once
// Builds image archives (.pcd) from decoded pictures: the table of named parts with
// their rectangles and words, then one compression container per part, in order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"

namespace lv::authoring {

struct ImageArchiveEntry {
    std::string name;       // Shift-JIS bytes, including the four-character suffix
    std::string part_name;  // "NO NAME" for an unnamed part
    graphics::PixelRect rect;
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    std::vector<uint32_t> pixels;  // rect.width() x rect.height(), rows top-down
    uint32_t format_id = 1;        // container format: 0 stored, 1 zlib, 2 bzip2
    int level = 9;
};

inline constexpr std::string_view kImageArchiveMagic = "IMAGEDATE ";

// A picture of one colour whose two words hold its width and height, zlib-compressed.
ImageArchiveEntry plain_picture(std::string name, std::string part, graphics::PixelRect rect,
                                uint32_t colour);

// The archive's bytes. False, with the reason in `error`, when an entry's pixels do not
// cover its rectangle or the archive would not fit 32-bit offsets.
bool build_image_archive(const std::vector<ImageArchiveEntry>& entries, std::vector<uint8_t>& out,
                         std::string& error, std::string_view magic = kImageArchiveMagic);
// Builds and writes the archive to `path`.
bool write_image_archive(const std::string& path, const std::vector<ImageArchiveEntry>& entries,
                         std::string& error, std::string_view magic = kImageArchiveMagic);

}  // namespace lv::authoring
