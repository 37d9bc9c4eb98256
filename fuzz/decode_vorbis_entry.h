#pragma once
// What a sound channel does with an entry once its headers are parsed: the format, then
// half-buffer refills until the stream ends. Shared by the sound archive and raw stream
// targets.
#include <cstdint>
#include <vector>

#include "audio/vorbis_stream_decoder.h"

inline void decode_vorbis_entry(lv::audio::VorbisStreamDecoder& decoder) {
    lv::audio::PcmFormat format;
    const uint32_t bps = decoder.format(format);
    if (bps == 0) return;
    std::vector<uint8_t> half(bps / 2);
    // A stream that keeps producing must still end: it is read from a finite file.
    while (decoder.fill_staging())
        decoder.copy_half(half.data(), static_cast<uint32_t>(half.size()));
    decoder.clear_stream();
}
