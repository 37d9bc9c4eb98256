// `lvtool list` for animation archives, read with the engine's own reader: the animations,
// and per part its rectangle, where its picture block lies and in how many frames it shows.
#include <cstdio>
#include <string_view>

#include "graphics/anime_archive.h"
#include "list_format.h"
#include "persist/shift_jis.h"

namespace lv::tool {
namespace {

// Opens the archive with the engine's reader. If that fails, it prints the reader's own error text
// and returns exit code 1 before printing anything to stdout.
int list_anime_archive(const std::string& path) {
    graphics::AnimeArchive archive;
    if (!archive.open(path)) {
        std::fprintf(stderr, "lvtool list: %s: %s\n", path.c_str(), archive.error_text().c_str());
        return 1;
    }
    std::printf("animation archive, %u animations\n", archive.entry_count());
    for (size_t i = 0; i < archive.entries().size(); ++i) {
        const graphics::AnimeHeader& e = archive.entries()[i];
        // The frame times are summed in 64 bits. The format adds a literal 0 after the number, so
        // the printed milliseconds are ten times the sum. For example, times 3 and 5 give a total
        // of 8, printed as "80 ms".
        uint64_t total = 0;
        for (uint32_t t : e.frame_times) total += t;
        // The index is printed 1-based, while read_part_record takes the 0-based i.
        std::printf("%5zu  %u parts, %u frames, %llu0 ms, words %u %u  %s\n", i + 1, e.part_count,
                    e.frame_count, static_cast<unsigned long long>(total), e.word0, e.word1,
                    persist::sjis_to_utf8_lossy(e.name).c_str());
        for (uint32_t p = 0; p < e.part_count; ++p) {
            graphics::AnimePartRecord part;
            // A part that fails to read stops the whole listing with exit code 1. Lines for
            // earlier animations and parts have already been printed by then.
            if (!archive.read_part_record(static_cast<int>(i), static_cast<int>(p), part)) {
                std::fprintf(stderr, "lvtool list: %s\n", archive.error_text().c_str());
                return 1;
            }
            // A frame counts only when visible is exactly 1 and alpha is non-zero. The bool adds 0
            // or 1, so a visible frame with alpha 0 is not counted.
            size_t shown = 0;
            for (const graphics::AnimeFrameEntry& f : part.frames)
                shown += f.visible == 1 && f.alpha != 0;
            std::printf(
                "         part %u  rect %d, %d, %d, %d  block %u at %u  shown in %zu frames\n", p,
                part.rect.left, part.rect.top, part.rect.right, part.rect.bottom, part.block_length,
                part.block_offset, shown);
        }
    }
    return 0;
}

}  // namespace

LV_LIST_FORMAT({"animation archive (.pcd)",
                [](const std::string&, std::span<const uint8_t> head) {
                    // The probe ignores the path. It needs at least 10 head bytes before it
                    // compares them with kMagic.
                    return head.size() >= 10 &&
                           std::string_view(reinterpret_cast<const char*>(head.data()), 10) ==
                               graphics::AnimeArchive::kMagic;
                },
                list_anime_archive});

}  // namespace lv::tool
