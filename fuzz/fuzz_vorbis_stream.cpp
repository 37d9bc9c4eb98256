// libFuzzer target: raw Ogg Vorbis bytes through the stream decoder, without the sound
// archive around them, so the mutations land in pages and packets rather than in the
// archive's table. The stream is decoded from the start and from a few offsets inside it,
// as a channel does for an entry that begins mid-file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/vorbis_stream_decoder.h"
#include "decode_vorbis_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_vorbis_stream_" + std::to_string(getpid());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    const uint32_t starts[] = {0, 1, static_cast<uint32_t>(size / 2)};
    for (uint32_t start : starts) {
        lv::audio::VorbisStreamDecoder decoder;
        if (!decoder.open_file(path)) break;
        decoder.set_start_offset(start);
        if (!decoder.parse_headers()) continue;
        decode_vorbis_entry(decoder);
    }
    return 0;
}
