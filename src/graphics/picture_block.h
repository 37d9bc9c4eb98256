#pragma once
// The compressed pixel block of an archive picture: a compression container holding
// width x height 32-bit pixels. Shared by the image and the animation archives.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lv::graphics {

// Decodes `block` into `pixels`, which must come to exactly `expected_bytes`. A header
// announcing another size is refused before decoding, so a damaged size never turns
// into a large allocation. False with the reason in `error` on any damage.
bool decode_picture_block(std::span<const uint8_t> block, uint64_t expected_bytes,
                          std::vector<uint32_t>& pixels, std::string& error);

}  // namespace lv::graphics
