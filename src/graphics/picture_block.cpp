#include "graphics/picture_block.h"

#include <cstring>
#include <stdexcept>

#include "persist/compression.h"

namespace lv::graphics {

bool decode_picture_block(std::span<const uint8_t> block, uint64_t expected_bytes,
                          std::vector<uint32_t>& pixels, std::string& error) {
    std::vector<uint8_t> decoded;
    try {
        if (compression::read_header(block).decoded_size != expected_bytes)
            throw compression::compression_error(compression::kUnspecified);
        compression::uncompress(block, decoded);
    } catch (const compression::compression_error& err) {
        error = err.what();
        return false;
    } catch (const std::invalid_argument& err) {
        // An unknown format id in one entry is damage to that entry, not a reason to end
        // the program.
        error = err.what();
        return false;
    }
    if (decoded.size() != expected_bytes) {
        error = compression::kUnspecified;
        return false;
    }
    pixels.assign(decoded.size() / 4, 0);
    if (!pixels.empty()) std::memcpy(pixels.data(), decoded.data(), decoded.size());
    return true;
}

}  // namespace lv::graphics
