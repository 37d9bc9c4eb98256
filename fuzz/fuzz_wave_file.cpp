// libFuzzer target: a RIFF WAVE file read both ways the sound code reads one, from memory
// (a built-in sound) and from a file in pieces (a sound file of the game). Both must take
// or refuse the same files, with the same format and the same data, and the data must lie
// inside the file.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "audio/wave_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lv::audio::WaveFormat format;
    std::size_t offset = 0;
    uint32_t data_size = 0;
    const bool parsed = lv::audio::WaveFileReader::parse(data, size, format, offset, data_size);
    if (parsed && (offset > size || data_size > size - offset)) __builtin_trap();

    const std::string path = "/tmp/lv_fuzz_wave_" + std::to_string(getpid()) + ".wav";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    lv::audio::WaveFileReader reader;
    const bool opened = reader.open(path);
    std::vector<uint8_t> read;
    if (opened) {
        uint8_t piece[4096];
        while (uint32_t n = reader.read(sizeof piece, piece))
            read.insert(read.end(), piece, piece + n);
    }
    reader.close();
    ::unlink(path.c_str());

    if (opened != parsed) __builtin_trap();
    if (!opened) return 0;
    const lv::audio::WaveFormat& f = reader.format();
    if (f.format_tag != format.format_tag || f.channels != format.channels ||
        f.samples_per_second != format.samples_per_second || f.block_align != format.block_align ||
        f.bits_per_sample != format.bits_per_sample || f.extra != format.extra ||
        reader.data_size() != data_size || read.size() != data_size ||
        !std::equal(read.begin(), read.end(), data + offset))
        __builtin_trap();
    return 0;
}
