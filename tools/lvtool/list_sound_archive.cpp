// `lvtool list` for sound archives (.vbd), read with the engine's own reader: each
// entry's name, offset and the length of its Ogg stream.
#include <cstdio>
#include <cstring>

#include "audio/sound_archive.h"
#include "authoring/ogg_pages.h"
#include "list_format.h"
#include "persist/file_contents.h"
#include "persist/shift_jis.h"

namespace lv::tool {
namespace {

int list_sound_archive(const std::string& path) {
    audio::SoundArchive archive;
    if (!archive.open(path, 1)) {
        std::fprintf(stderr, "lvtool list: %s: %s\n", path.c_str(), archive.error_text().c_str());
        return 1;
    }
    // The whole file is read a second time because entries give only offsets. The Ogg stream
    // length is measured from the raw bytes.
    const auto bytes = persist::read_file_contents(path);
    if (!bytes) {
        std::fprintf(stderr, "lvtool list: cannot read %s\n", path.c_str());
        return 1;
    }
    const std::span<const uint8_t> data(*bytes);
    std::printf("sound archive, %zu entries\n", archive.entries().size());
    std::printf("%5s  %-24s %10s %10s\n", "index", "name", "offset", "length");
    for (size_t i = 0; i < archive.entries().size(); ++i) {
        const audio::SoundEntry& e = archive.entries()[i];
        // An offset at or past the end of the file gives length 0 rather than an out-of-range
        // subspan. Otherwise ogg_stream_length sees everything from the offset to the end of the
        // file.
        const uint64_t length =
            e.offset < data.size() ? authoring::ogg_stream_length(data.subspan(e.offset)) : 0;
        // The index is 1-based. Names pass through the lossy Shift JIS conversion, so
        // unconvertible bytes do not stop the listing.
        std::printf("%5zu  %-24s %10u %10llu\n", i + 1, persist::sjis_to_utf8_lossy(e.name).c_str(),
                    e.offset, static_cast<unsigned long long>(length));
    }
    return 0;
}

}  // namespace

LV_LIST_FORMAT({"sound archive (.vbd)",
                [](const std::string&, std::span<const uint8_t> head) {
                    // The size check comes first so memcmp never reads past the bytes held in
                    // head.
                    return head.size() >= audio::SoundArchive::kMagicSize &&
                           std::memcmp(head.data(), audio::SoundArchive::kMagic,
                                       audio::SoundArchive::kMagicSize) == 0;
                },
                list_sound_archive});

}  // namespace lv::tool
