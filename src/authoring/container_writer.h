#pragma once
// Writers of the compression container (persist/compression.h): header plus stored, zlib or
// bzip2 payload. The game only reads containers; the tools and tests make them.
//
// The header's 24 filler bytes are pseudo-random, drawn from a generator seeded with the
// input's checksum, so the same input always gives the same file.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "persist/compression.h"

namespace lv::compression {

// Stored payload. Format ids 0 and 3 both write format_id 0. The level is ignored.
void compress_stored(std::span<const uint8_t> input, std::vector<uint8_t>& out);

// zlib stream made with compress2 at `level` (-1 default, 0..9). A level zlib rejects
// throws std::invalid_argument(kBadZlibLevel); other failures compression_error.
void compress_zlib(std::span<const uint8_t> input, int level, std::vector<uint8_t>& out);

// bzip2 stream with blockSize100k = `level` (1..9), work factor 30. Bad parameters throw
// std::invalid_argument(kParamError), a misconfigured library kConfigError; other failures
// compression_error.
void compress_bzip2(std::span<const uint8_t> input, int level, std::vector<uint8_t>& out);

// Dispatches on format_id 0..3; another id throws std::invalid_argument(kInvalidFormat).
// `out` is replaced only on success.
void compress(uint32_t format_id, std::span<const uint8_t> input, int level,
              std::vector<uint8_t>& out);

// The format id of a manifest's name for it: "stored" 0, "zlib" 1, "bzip2" 2.
bool format_id_from_name(std::string_view name, uint32_t& id);

}  // namespace lv::compression
