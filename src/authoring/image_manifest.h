#pragma once
// The text manifest beside an unpacked image archive (TOML): the archive's magic and one
// [[entry]] per part, in archive order, with its name, part name, rectangle, the two
// words, how its block is compressed and the PNG file holding its pixels.
//
// Names are Shift-JIS in the archive. They are written as UTF-8 ("name", "part") when
// they convert back to exactly the same bytes, otherwise as hex ("name_hex", "part_hex").
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/surface.h"

namespace lv::authoring {

struct ImageManifestEntry {
    std::string name;       // Shift-JIS bytes
    std::string part_name;  // Shift-JIS bytes
    graphics::PixelRect rect;
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    uint32_t format_id = 1;  // 0 stored, 1 zlib, 2 bzip2
    int level = 9;
    std::string file;  // PNG beside the manifest; empty for a part without pixels
};

struct ImageManifest {
    std::string magic = "IMAGEDATE ";
    std::vector<ImageManifestEntry> entries;
};

bool write_image_manifest(const std::string& path, const ImageManifest& manifest,
                          std::string& error);
bool read_image_manifest(const std::string& path, ImageManifest& manifest, std::string& error);

}  // namespace lv::authoring
