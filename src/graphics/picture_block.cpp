#include "graphics/picture_block.h"

#include <stdexcept>

#include "persist/compression.h"

namespace lv::graphics {

bool decode_picture_block(std::span<const uint8_t> block, uint64_t expected_bytes,
                          std::vector<uint32_t>& pixels, std::string& error) {
    try {
        if (expected_bytes % 4 != 0 ||
            compression::read_header(block).decoded_size != expected_bytes)
            throw compression::compression_error(compression::kUnspecified);
        // Straight into the pixels: one fresh buffer per picture, not three.
        std::vector<uint32_t> decoded(static_cast<size_t>(expected_bytes / 4));
        compression::uncompress_into(block,
                                     std::span<uint8_t>(reinterpret_cast<uint8_t*>(decoded.data()),
                                                        static_cast<size_t>(expected_bytes)));
        pixels = std::move(decoded);
    } catch (const compression::compression_error& err) {
        error = err.what();
        return false;
    } catch (const std::invalid_argument& err) {
        // An unknown format id in one entry is damage to that entry, not a reason to end
        // the program.
        error = err.what();
        return false;
    }
    return true;
}

}  // namespace lv::graphics
