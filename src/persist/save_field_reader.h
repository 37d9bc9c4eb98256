#pragma once
// Field-by-field reading of a save file that names what went wrong. Every read states the
// field it is for; the first refusal is kept as a short UTF-8 reason for the player
// ("ファイルが途中で切れています（メッセージ）") and every later read fails at once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "persist/byte_reader.h"

namespace lv::persist {

class SaveFieldReader {
  public:
    explicit SaveFieldReader(ByteReader& in) : in_(in) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t remaining() const { return in_.remaining(); }

    // Records `reason` unless an earlier one is kept; always false.
    bool fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
        return false;
    }
    bool fail_truncated(std::string_view field) {
        return fail("ファイルが途中で切れています（" + std::string(field) + "）");
    }

    bool u8(uint8_t& out, std::string_view field) {
        if (!ok()) return false;
        const auto v = in_.read_u8();
        if (!v) return fail_truncated(field);
        out = *v;
        return true;
    }
    // A boolean byte: true only when it holds 1.
    bool flag(bool& out, std::string_view field) {
        uint8_t v = 0;
        if (!u8(v, field)) return false;
        out = v == 1;
        return true;
    }
    bool u32(uint32_t& out, std::string_view field) {
        if (!ok()) return false;
        const auto v = in_.read_u32();
        if (!v) return fail_truncated(field);
        out = *v;
        return true;
    }
    bool i32(int32_t& out, std::string_view field) {
        uint32_t v = 0;
        if (!u32(v, field)) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    bool bytes(void* out, size_t count, std::string_view field) {
        if (!ok()) return false;
        return in_.read_bytes(out, count) || fail_truncated(field);
    }
    bool inverted(std::string& out, size_t length, std::string_view field) {
        if (!ok()) return false;
        auto text = in_.read_inverted_text(length);
        if (!text) return fail_truncated(field);
        out = std::move(*text);
        return true;
    }
    // A u32 length, then that many complemented bytes; the length must not exceed
    // `max_length` nor what the file still holds.
    bool text(std::string& out, size_t max_length, std::string_view field) {
        uint32_t length = 0;
        if (!u32(length, field)) return false;
        if (length > max_length) return fail(std::string(field) + "が長すぎます");
        return inverted(out, length, field);
    }
    // A u32 count of entries that take at least `min_entry_bytes` each in the file; the
    // count must not exceed `max_count` nor what the rest of the file could hold, so a
    // damaged count never leads to a large allocation.
    bool count(size_t& out, size_t max_count, size_t min_entry_bytes, std::string_view field) {
        uint32_t n = 0;
        if (!u32(n, field)) return false;
        if (n > max_count) return fail(std::string(field) + "の数が多すぎます");
        if (static_cast<uint64_t>(n) * min_entry_bytes > in_.remaining())
            return fail_truncated(field);
        out = n;
        return true;
    }

  private:
    ByteReader& in_;
    std::string error_;
};

}  // namespace lv::persist
