#pragma once
// Reading the 16-bit PCM WAV file a headless run writes (--audio-out), for tests.
#include <cstdint>
#include <string>
#include <vector>

namespace lv::test {

// The fields of a RIFF WAVE header of 16-bit PCM, read little-endian from the file, and
// the samples after it (channels interleaved).
struct Wav {
    std::string riff, wave, fmt, data;
    uint32_t riff_size = 0, fmt_size = 0, rate = 0, byte_rate = 0, data_size = 0;
    uint16_t format = 0, channels = 0, block_align = 0, bits = 0;
    std::vector<int16_t> samples;
};

// An empty Wav when `bytes` is shorter than the header.
Wav read_wav(const std::string& bytes);

}  // namespace lv::test
