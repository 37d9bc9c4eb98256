#pragma once
// Little-endian building of a file's bytes in memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace lv::persist {

class ByteWriter {
  public:
    void reserve(size_t count) { bytes_.reserve(count); }
    void put_u8(uint8_t v) { bytes_.push_back(v); }
    void put_u16(uint16_t v) {
        bytes_.push_back(static_cast<uint8_t>(v));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void put_u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void put_i32(int32_t v) { put_u32(static_cast<uint32_t>(v)); }
    void put_bytes(const void* data, size_t count) {
        if (count == 0) return;
        // resize + memcpy rather than insert: GCC 12 at -O2 warns falsely
        // (-Wstringop-overflow) about a range insert into a fresh vector.
        const size_t old = bytes_.size();
        bytes_.resize(old + count);
        std::memcpy(bytes_.data() + old, data, count);
    }
    void put_bytes(std::span<const uint8_t> data) { put_bytes(data.data(), data.size()); }
    // Every byte stored as its complement.
    void put_inverted_text(std::string_view text) {
        for (char c : text) bytes_.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(c)));
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

}  // namespace lv::persist
