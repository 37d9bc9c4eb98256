#pragma once
// Reading integers from bytes: the one place that knows byte order. The files are
// little-endian except MIDI, which is big-endian (the _be forms).
//
// ByteReader is bounds-checked: nothing is ever read past the end, and a request for more
// bytes than remain fails and consumes nothing. The load_ functions read at a fixed place
// in bytes the caller has already bounded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

namespace lv::persist {

inline uint16_t load_u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t load_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t load_i32(const uint8_t* p) {
    return static_cast<int32_t>(load_u32(p));
}
inline uint16_t load_u16_be(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t load_u32_be(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    size_t remaining() const { return data_.size() - pos_; }
    size_t position() const { return pos_; }

    // Copies exactly `count` bytes, or nothing and returns false.
    bool read_bytes(void* out, size_t count) {
        if (count > remaining()) return false;
        if (count) std::memcpy(out, data_.data() + pos_, count);
        pos_ += count;
        return true;
    }
    // Copies what is there of `count` bytes; returns how many.
    size_t read_some(void* out, size_t count) {
        const size_t n = count < remaining() ? count : remaining();
        read_bytes(out, n);
        return n;
    }
    bool skip(size_t count) {
        if (count > remaining()) return false;
        pos_ += count;
        return true;
    }

    std::optional<uint8_t> read_u8() {
        if (remaining() < 1) return std::nullopt;
        return data_[pos_++];
    }
    std::optional<uint16_t> read_u16() { return read<uint16_t, 2, load_u16>(); }
    std::optional<uint32_t> read_u32() { return read<uint32_t, 4, load_u32>(); }
    std::optional<int32_t> read_i32() { return read<int32_t, 4, load_i32>(); }
    std::optional<uint16_t> read_u16_be() { return read<uint16_t, 2, load_u16_be>(); }
    std::optional<uint32_t> read_u32_be() { return read<uint32_t, 4, load_u32_be>(); }

    // `length` bytes stored complemented, returned as they were before complementing.
    std::optional<std::string> read_inverted_text(size_t length) {
        if (length > remaining()) return std::nullopt;
        std::string text(length, '\0');
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(~data_[pos_ + i]);
        pos_ += length;
        return text;
    }

  private:
    template <typename T, size_t N, T (*load)(const uint8_t*)>
    std::optional<T> read() {
        if (remaining() < N) return std::nullopt;
        const uint8_t* p = data_.data() + pos_;
        pos_ += N;
        return load(p);
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

}  // namespace lv::persist
