// libFuzzer target: a sound archive (.vbd) opened as a channel does, then every entry
// decoded through the staging buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/sound_archive.h"
#include "audio/vorbis_stream_decoder.h"
#include "decode_vorbis_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_sound_archive_" + std::to_string(getpid());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    lv::audio::SoundArchive archive;
    if (!archive.open(path, 1)) return 0;
    for (std::size_t i = 0; i < archive.entries().size() && i < 16; ++i) {
        lv::audio::VorbisStreamDecoder decoder;
        if (!decoder.open_file(path)) break;
        decoder.set_start_offset(archive.entries()[i].offset);
        if (!decoder.parse_headers()) continue;
        decode_vorbis_entry(decoder);
    }
    return 0;
}
