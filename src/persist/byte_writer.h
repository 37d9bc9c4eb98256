#pragma once
// Writing integers as bytes: the one place that knows byte order. The files are
// little-endian except MIDI, which is big-endian (the _be forms).
//
// ByteWriter builds a file's bytes in memory; the store_ functions overwrite a value at a
// fixed place in bytes the caller has already sized.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace lv::persist {

inline void store_u16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void store_u32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void store_u16_be(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void store_u32_be(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

class ByteWriter {
  public:
    void reserve(size_t count) { bytes_.reserve(count); }
    void put_u8(uint8_t v) { bytes_.push_back(v); }
    void put_u16(uint16_t v) { put<2>(v, store_u16); }
    void put_u32(uint32_t v) { put<4>(v, store_u32); }
    void put_i32(int32_t v) { put_u32(static_cast<uint32_t>(v)); }
    void put_u16_be(uint16_t v) { put<2>(v, store_u16_be); }
    void put_u32_be(uint32_t v) { put<4>(v, store_u32_be); }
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

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

  private:
    template <size_t N, typename T>
    void put(T v, void (*store)(uint8_t*, T)) {
        bytes_.resize(bytes_.size() + N);
        store(bytes_.data() + bytes_.size() - N, v);
    }

    std::vector<uint8_t> bytes_;
};

}  // namespace lv::persist
