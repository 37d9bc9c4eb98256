#include "graphics/transition_mask.h"

#include <cstring>

#include "persist/byte_reader.h"
#include "persist/file_handle.h"

namespace lv::graphics {

void TransitionMask::clear() {
    std::vector<uint8_t>().swap(bytes_);
    capacity_ = 0;
}

void TransitionMask::assign(std::vector<uint8_t> bytes) {
    bytes_ = std::move(bytes);
    if (capacity_ < bytes_.size()) capacity_ = bytes_.size();
}

bool TransitionMask::load(const std::string& path) {
    persist::FileHandle file;
    if (file.open_read(path) == persist::FileHandle::kInvalidSize) return false;
    uint8_t header[20] = {};
    const uint32_t got = file.read(header, sizeof header);
    if (got < 3 || std::memcmp(header, "MST", 3) != 0) {
        clear();
        return false;
    }
    const uint32_t length = persist::load_u32(header + 12);
    if (got < sizeof header || length > kMaxLength) {
        clear();
        return false;
    }
    if (capacity_ < length) {
        while (capacity_ < length) capacity_ = capacity_ * 2 + 16;
        std::vector<uint8_t> grown;
        grown.reserve(capacity_);
        grown = bytes_;
        bytes_.swap(grown);
    }
    // Growing keeps the old bytes in front and zeros behind, so a file cut short leaves
    // the tail as it was (or zero where there was none).
    bytes_.resize(length, 0);
    if (length > 0) file.read(bytes_.data(), length);
    return true;
}

}  // namespace lv::graphics
