/*
 * Splits the bytes of a WAV file into the Wav fields. Each header field is read at its fixed
 * offset in the plain 44-byte layout, and all bytes after that are read as 16-bit samples.
 */
#include "support/wav_file.h"

namespace lv::test {

Wav read_wav(const std::string& bytes) {
    Wav w;
    if (bytes.size() < 44) return w;
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                     static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    // Joins two little-endian halves: bytes 10 00 01 00 give 0x0010 | 0x0001 << 16 = 0x00010010.
    auto u32 = [&](size_t at) { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; };
    w.riff = bytes.substr(0, 4);
    w.riff_size = u32(4);
    w.wave = bytes.substr(8, 4);
    w.fmt = bytes.substr(12, 4);
    w.fmt_size = u32(16);
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.byte_rate = u32(28);
    w.block_align = u16(32);
    w.bits = u16(34);
    w.data = bytes.substr(36, 4);
    w.data_size = u32(40);
    // An odd last byte is left out.
    for (size_t at = 44; at + 1 < bytes.size(); at += 2)
        w.samples.push_back(static_cast<int16_t>(u16(at)));
    return w;
}

}  // namespace lv::test
