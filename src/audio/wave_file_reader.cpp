/*
 * Reads RIFF WAVE audio either from a file, streaming the data chunk in pieces, or from a whole
 * buffer in memory. open checks the RIFF header, bounds the walk by the RIFF end clamped to the
 * file size, parses the first "fmt " chunk through parse_format and then calls start_data.
 * start_data finds the first "data" chunk and sets the byte counters that read consumes, and parse
 * does the same walk over a buffer, returning the format with the data chunk's offset and size.
 */
#include "audio/wave_file_reader.h"

#include <algorithm>
#include <cstring>

#include "persist/byte_reader.h"

namespace lv::audio {

namespace {

using persist::load_u16;
using persist::load_u32;

// The "fmt " body: 16 bytes at least; formats other than PCM carry a count of extra bytes.
bool parse_format(const uint8_t* body, uint32_t size, WaveFormat& format) {
    // Fields are little-endian at fixed offsets; a body under 16 bytes fails.
    if (size < 16) return false;
    format.format_tag = load_u16(body);
    format.channels = load_u16(body + 2);
    format.samples_per_second = load_u32(body + 4);
    format.average_bytes_per_second = load_u32(body + 8);
    format.block_align = load_u16(body + 12);
    format.bits_per_sample = load_u16(body + 14);
    format.extra.clear();
    // Any tag other than 1 needs the u16 extra-byte count at offset 16, and that many bytes must
    // fit: size 20 with a count of 4 fails, since only 2 bytes follow.
    if (format.format_tag != 1) {
        if (size < 18) return false;
        uint16_t extra = load_u16(body + 16);
        if (extra > size - 18) return false;
        format.extra.assign(body + 18, body + 18 + extra);
    }
    return true;
}

}  // namespace

bool WaveFileReader::open(const std::string& file_name) {
    close();
    format_ = {};
    if (!file_.open(file_name)) return false;
    uint8_t header[12];
    if (!file_.read_exact(header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        close();
        return false;
    }
    // The declared RIFF size plus its 8-byte header, clamped to the file size, bounds every chunk
    // walk.
    riff_end_ = std::min<uint64_t>(8 + static_cast<uint64_t>(load_u32(header + 4)), file_.size());
    // Find "fmt " inside the RIFF chunk.
    uint64_t pos = 12;
    bool have_format = false;
    while (pos + 8 <= riff_end_) {
        uint8_t chunk[8];
        if (!file_.seek(pos) || !file_.read_exact(chunk, 8)) break;
        uint32_t size = load_u32(chunk + 4);
        // A chunk running past the RIFF end stops the search, leaving no format.
        if (pos + 8 + size > riff_end_) break;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::vector<uint8_t> body(size);
            if (!file_.read_exact(body.data(), size)) break;
            have_format = parse_format(body.data(), size, format_);
            break;
        }
        // Odd chunk sizes are followed by a pad byte.
        pos += 8 + size + (size & 1);
    }
    if (!have_format) {
        close();
        format_ = {};
        return false;
    }
    return start_data();
}

bool WaveFileReader::start_data() {
    data_size_ = data_left_ = 0;
    if (!file_.is_open()) return false;
    // Walks from the first chunk on every call, so calling it again rewinds to the start of the
    // samples.
    uint64_t pos = 12;
    while (pos + 8 <= riff_end_) {
        uint8_t chunk[8];
        if (!file_.seek(pos) || !file_.read_exact(chunk, 8)) return false;
        uint32_t size = load_u32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // A data chunk cut short by the end of the file holds what is there.
            uint64_t available = riff_end_ - (pos + 8);
            // The size is capped at what the RIFF range still holds after the chunk header.
            data_size_ = data_left_ = static_cast<uint32_t>(std::min<uint64_t>(size, available));
            return true;
        }
        pos += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    return false;
}

uint32_t WaveFileReader::read(uint32_t count, uint8_t* destination) {
    uint32_t n = std::min(count, data_left_);
    if (n == 0) return 0;
    std::size_t got = file_.read(destination, n);
    data_left_ -= static_cast<uint32_t>(got);
    // A short read means the data ends early, so later calls return 0.
    if (got < n) data_left_ = 0;
    return static_cast<uint32_t>(got);
}

void WaveFileReader::close() {
    file_.close();
}

bool WaveFileReader::parse(const uint8_t* bytes, std::size_t size, WaveFormat& format,
                           std::size_t& data_offset, uint32_t& data_size) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    const uint64_t end = std::min<uint64_t>(8 + static_cast<uint64_t>(load_u32(bytes + 4)), size);
    bool have_format = false, have_data = false;
    uint64_t pos = 12;
    // Only the first fmt and data chunks count, and the walk ends once both are found.
    while (pos + 8 <= end && !(have_format && have_data)) {
        uint32_t chunk_size = load_u32(bytes + pos + 4);
        uint64_t body = pos + 8;
        uint64_t available = end - body;
        if (std::memcmp(bytes + pos, "fmt ", 4) == 0 && !have_format) {
            // The format chunk must fit entirely, while a data chunk may be cut short and keeps
            // what is available.
            if (chunk_size > available || !parse_format(bytes + body, chunk_size, format))
                return false;
            have_format = true;
        } else if (std::memcmp(bytes + pos, "data", 4) == 0 && !have_data) {
            data_offset = static_cast<std::size_t>(body);
            data_size = static_cast<uint32_t>(std::min<uint64_t>(chunk_size, available));
            have_data = true;
        }
        pos = body + chunk_size + (chunk_size & 1);
    }
    return have_format && have_data;
}

}  // namespace lv::audio
