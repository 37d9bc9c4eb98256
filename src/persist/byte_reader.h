#pragma once
// Bounds-checked little-endian reading from a byte span. Nothing is ever read past the
// end: a request for more bytes than remain fails and consumes nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

namespace lv::persist {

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
    std::optional<uint32_t> read_u32() {
        if (remaining() < 4) return std::nullopt;
        const uint8_t* p = data_.data() + pos_;
        pos_ += 4;
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    std::optional<int32_t> read_i32() {
        const auto v = read_u32();
        if (!v) return std::nullopt;
        return static_cast<int32_t>(*v);
    }

    // `length` bytes stored complemented, returned as they were before complementing.
    std::optional<std::string> read_inverted_text(size_t length) {
        if (length > remaining()) return std::nullopt;
        std::string text(length, '\0');
        for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(~data_[pos_ + i]);
        pos_ += length;
        return text;
    }

  private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

}  // namespace lv::persist
