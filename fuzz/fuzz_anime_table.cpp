// libFuzzer target: the table of an animation archive as `lvtool list` reads it. Seeds:
// the sample game's anime/*.pcd files.
#include <cstdint>
#include <span>
#include <string>

#include "authoring/anime_archive_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lv::authoring::AnimeArchiveInfo info;
    std::string error;
    if (lv::authoring::read_anime_archive(std::span<const uint8_t>(data, size), info, error)) {
        // Whatever the table says must lie inside the data.
        for (const auto& e : info.entries)
            for (const auto& p : e.parts)
                if (size_t{p.data_offset} + 4 + p.block_length > size) __builtin_trap();
    }
    return 0;
}
