/*
 * Measures Ogg pages in a byte span. page_size reads one page's 27-byte header and its segment
 * table to get the page's full length. is_ogg_vorbis looks only at the first page.
 * ogg_stream_length walks page by page until it reaches the end-of-stream page whose serial
 * matches the first page's serial.
 */
#include "authoring/ogg_pages.h"

#include <cstring>

#include "persist/byte_reader.h"

namespace lv::authoring {
namespace {

constexpr std::size_t kPageHeaderSize = 27;
constexpr std::size_t kSerialAt = 14;

// One Ogg page at data[pos]: its total size, or 0 when no whole page is there.
std::size_t page_size(std::span<const uint8_t> data, std::size_t pos) {
    // Every size check subtracts from the bytes that remain, so a truncated header, segment table
    // or body gives 0 instead of an index past the end.
    if (data.size() - pos < kPageHeaderSize || std::memcmp(&data[pos], "OggS", 4) != 0) return 0;
    const std::size_t segments = data[pos + 26];
    if (data.size() - pos < kPageHeaderSize + segments) return 0;
    std::size_t body = 0;
    // The body length is the sum of the lacing values; for example, two segments of 255 and 10
    // give a 265-byte body.
    for (std::size_t i = 0; i < segments; ++i) body += data[pos + kPageHeaderSize + i];
    const std::size_t total = kPageHeaderSize + segments + body;
    return data.size() - pos < total ? 0 : total;
}

}  // namespace

bool is_ogg_vorbis(std::span<const uint8_t> data) {
    std::size_t size = page_size(data, 0);
    if (size == 0 || !(data[5] & 0x02)) return false;  // the first page of a stream
    const std::size_t body = kPageHeaderSize + data[26];
    return size - body >= 7 && data[body] == 1 && std::memcmp(&data[body + 1], "vorbis", 6) == 0;
}

uint64_t ogg_stream_length(std::span<const uint8_t> data) {
    if (data.size() < kPageHeaderSize) return 0;
    // The serial taken from the first page decides which end-of-stream flag (0x04) stops the walk;
    // flagged pages of other serials are passed over.
    const uint32_t serial = persist::load_u32(&data[kSerialAt]);
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t size = page_size(data, pos);
        if (size == 0) break;
        bool last = (data[pos + 5] & 0x04) && persist::load_u32(&data[pos + kSerialAt]) == serial;
        pos += size;
        if (last) break;
    }
    return pos;
}

}  // namespace lv::authoring
