#pragma once
// The sample layout of a sound buffer: linear PCM, 8-bit unsigned or 16-bit signed,
// interleaved channels (the fields of a WAVEFORMATEX that a buffer needs).
#include <cstdint>

namespace lv::audio {

struct PcmFormat {
    uint16_t channels = 2;
    uint32_t rate = 44100;
    uint16_t bits = 16;

    uint32_t block_align() const { return static_cast<uint32_t>(channels) * (bits / 8); }
    uint32_t bytes_per_second() const { return rate * block_align(); }
    // Formats the mixer can play.
    bool valid() const {
        return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= 100 &&
               rate <= 200000;
    }
    bool operator==(const PcmFormat&) const = default;
};

// The output of the mixer and the format of the primary buffer.
inline constexpr uint32_t kOutputRate = 44100;
inline constexpr PcmFormat kOutputFormat{2, kOutputRate, 16};

}  // namespace lv::audio
