/*
 * Each compressor first builds a block through start_block: kHeaderSize bytes holding the format
 * id, the uncompressed size and filler, followed by room for the payload. It then writes the
 * payload, trims the block to the real length and swaps it into `out` only once everything has
 * succeeded, so a throw leaves `out` untouched. compress chooses one of these by format id;
 * format_id_from_name maps manifest names to those ids.
 */
#include "authoring/container_writer.h"

#include <bzlib.h>
#include <zlib.h>

#include <climits>
#include <random>
#include <stdexcept>

#include "persist/byte_writer.h"

namespace lv::compression {

namespace {

// Header with filler, followed by `payload_room` bytes for the payload.
std::vector<uint8_t> start_block(uint32_t format_id, std::span<const uint8_t> input,
                                 size_t payload_room) {
    // The size field is a u32, so larger inputs cannot be described.
    if (input.size() > UINT32_MAX) throw std::invalid_argument(kParamError);
    std::vector<uint8_t> block(kHeaderSize + payload_room);
    // The seed depends only on the input bytes (at most UINT_MAX of them go into crc32), which
    // makes the filler repeatable.
    const uLong seed =
        crc32(0L, input.data(), static_cast<uInt>(std::min<size_t>(input.size(), UINT_MAX)));
    std::minstd_rand random(static_cast<uint32_t>(seed) + 1);
    // Bytes 8 onward are filler, each taken from bits 8..15 of one draw; bytes 0..7 are filled
    // next.
    for (size_t i = 8; i < kHeaderSize; ++i) block[i] = static_cast<uint8_t>(random() >> 8);
    persist::store_u32(block.data(), format_id);
    persist::store_u32(block.data() + 4, static_cast<uint32_t>(input.size()));
    return block;
}

// Maps bzip2 return codes onto the exceptions declared for compress_bzip2.
[[noreturn]] void fail_bzip2(int rc) {
    if (rc == BZ_CONFIG_ERROR) throw std::invalid_argument(kConfigError);
    if (rc == BZ_PARAM_ERROR) throw std::invalid_argument(kParamError);
    throw compression_error(kUnspecified);
}

}  // namespace

void compress_stored(std::span<const uint8_t> input, std::vector<uint8_t>& out) {
    std::vector<uint8_t> block = start_block(kStored, input, input.size());
    std::copy(input.begin(), input.end(), block.begin() + kHeaderSize);
    out.swap(block);
}

void compress_zlib(std::span<const uint8_t> input, int level, std::vector<uint8_t>& out) {
    // compressBound gives the worst-case zlib size, so compress2 never runs out of room.
    const size_t room = compressBound(static_cast<uLong>(input.size()));
    std::vector<uint8_t> block = start_block(kZlib, input, room);
    uLongf length = static_cast<uLongf>(room);
    const int rc = compress2(block.data() + kHeaderSize, &length, input.data(),
                             static_cast<uLong>(input.size()), level);
    if (rc == Z_STREAM_ERROR) throw std::invalid_argument(kBadZlibLevel);
    if (rc != Z_OK) throw compression_error(kUnspecified);
    // `length` now holds the bytes compress2 actually wrote.
    block.resize(kHeaderSize + length);
    out.swap(block);
}

void compress_bzip2(std::span<const uint8_t> input, int level, std::vector<uint8_t>& out) {
    // Keeps the length and the room below from overflowing `unsigned`.
    if (input.size() > UINT_MAX / 2) throw std::invalid_argument(kParamError);
    // Input plus 1% plus 600 bytes of worst-case bzip2 growth: 10000 bytes gives 10000 + 100 + 600
    // = 10700.
    const size_t room = input.size() + (input.size() + 99) / 100 + 600;
    std::vector<uint8_t> block = start_block(kBzip2, input, room);
    unsigned length = static_cast<unsigned>(room);
    // bzip2 takes a non-const source; it does not write to it.
    char* source = reinterpret_cast<char*>(const_cast<uint8_t*>(input.data()));
    // An empty span may carry a null pointer; a one-byte dummy is passed then, with length 0.
    char empty = 0;
    const int rc = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(block.data() + kHeaderSize),
                                            &length, source ? source : &empty,
                                            static_cast<unsigned>(input.size()), level, 0, 30);
    if (rc != BZ_OK) fail_bzip2(rc);
    block.resize(kHeaderSize + length);
    out.swap(block);
}

void compress(uint32_t format_id, std::span<const uint8_t> input, int level,
              std::vector<uint8_t>& out) {
    switch (format_id) {
        case kStored:
        // Both stored ids are written as kStored by compress_stored.
        case kStoredAlt:
            return compress_stored(input, out);
        case kZlib:
            return compress_zlib(input, level, out);
        case kBzip2:
            return compress_bzip2(input, level, out);
        default:
            throw std::invalid_argument(kInvalidFormat);
    }
}

// On false `id` is left as it was.
bool format_id_from_name(std::string_view name, uint32_t& id) {
    if (name == "stored")
        id = kStored;
    else if (name == "zlib")
        id = kZlib;
    else if (name == "bzip2")
        id = kBzip2;
    else
        return false;
    return true;
}

}  // namespace lv::compression
