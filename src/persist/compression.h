#pragma once
// The compression container: a 32-byte header followed by a payload.
//
//   offset 0  u32 format_id     0 stored, 1 zlib stream, 2 bzip2 stream, 3 stored
//   offset 4  u32 decoded_size  length of the decoded data
//   offset 8  24 filler bytes   anything; never read
//
// Picture and animation entries and the scenario file are containers. The writers live in
// authoring/container_writer.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "persist/compression_error.h"

namespace lv::compression {

inline constexpr size_t kHeaderSize = 32;

enum FormatId : uint32_t { kStored = 0, kZlib = 1, kBzip2 = 2, kStoredAlt = 3 };

struct CompressionHeader {
    uint32_t format_id = 0;
    uint32_t decoded_size = 0;
    std::array<uint8_t, 24> filler{};
};

// Error texts, exactly as the game reports them.
inline constexpr const char* kNoHeader = "no compression header";
inline constexpr const char* kInvalidFormat = "invalid format_id passed to uncompress()";
inline constexpr const char* kUnspecified = "not specified compression error";
inline constexpr const char* kConfigError = "compression library configuration error";
inline constexpr const char* kParamError = "invalid compression parameter specified";
inline constexpr const char* kBadZlibLevel = "invalid gzip compression level specified";

// The header of `block`; throws compression_error(kNoHeader) when shorter than 32 bytes.
CompressionHeader read_header(std::span<const uint8_t> block);

// Decodes one container into `out`, which then holds exactly decoded_size bytes.
// Throws compression_error for damaged data (too short, payload length or stream output
// not matching decoded_size, corrupt stream) and std::invalid_argument for a format_id
// outside 0-3 or a misconfigured bzip2 library. On failure `out` is unchanged.
// Bytes after the end of a zlib or bzip2 stream are ignored. Memory grows only as the
// payload really produces output, so a header announcing a huge size costs nothing.
void uncompress(std::span<const uint8_t> block, std::vector<uint8_t>& out);
// The same into storage of exactly the announced size, for a caller that knows the size
// and has checked it is sane (a picture's rectangle): no growing and no copy. Throws as
// uncompress does, and compression_error when decoded_size is not out.size(); on
// failure `out` holds anything.
void uncompress_into(std::span<const uint8_t> block, std::span<uint8_t> out);

inline void uncompress(const void* data, size_t size, std::vector<uint8_t>& out) {
    uncompress(std::span<const uint8_t>(static_cast<const uint8_t*>(data), size), out);
}

}  // namespace lv::compression
