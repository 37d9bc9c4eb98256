#pragma once
// The two sides of one walk over a save file's fields. Each layout is written once, as a
// function templated on the side (save_file.cpp, save_picture_block.cpp): SaveWriter
// appends a value's bytes, SaveReader fills a value from bytes, bounded and checked. The
// writer's value is const, the reader's is not, so the walk takes `Data&` for either.
//
// Every step names its field; the first refusal is kept as a short UTF-8 reason for the
// player ("ファイルが途中で切れています（メッセージ）"). The reader then reads nothing more;
// the writer writes on, so any data gives bytes and the reason says why they could not be
// read back. The limits given to texts and counts hold on both sides: what the writer
// accepts, the reader accepts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/file_identity.h"

namespace lv::persist {

// How a fixed-size text field stores its bytes.
enum class Stored { plain, complemented };

// The first refusal of a walk.
class SaveSyncStatus {
  public:
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Records `reason` unless an earlier one is kept; always false.
    bool fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
        return false;
    }
    // A rule that what is read always keeps and what is written must keep.
    bool check(bool holds, std::string_view reason) { return holds || fail(std::string(reason)); }

  protected:
    bool too_long(std::string_view field) { return fail(std::string(field) + "が長すぎます"); }
    bool too_many(std::string_view field) { return fail(std::string(field) + "の数が多すぎます"); }

  private:
    std::string error_;
};

class SaveReader : public SaveSyncStatus {
  public:
    static constexpr bool kReading = true;
    explicit SaveReader(ByteReader& in) : in_(in) {}

    size_t remaining() const { return in_.remaining(); }

    // One of the 24-byte fields that open the file; absent or different: `wrong`.
    bool sync_identity(const IdentityField& expected, std::string_view wrong) {
        if (!ok()) return false;
        return read_identity_field(in_, expected) || fail(std::string(wrong));
    }
    // A constant text stored complemented; different: `wrong`.
    bool sync_header(std::string_view expected, std::string_view field, std::string_view wrong) {
        std::string got;
        if (!inverted(got, expected.size(), field)) return false;
        return got == expected || fail(std::string(wrong));
    }
    // Bytes the game never reads.
    bool sync_reserved(size_t count, std::string_view field) {
        if (!ok()) return false;
        return in_.skip(count) || truncated(field);
    }

    bool sync_u8(uint8_t& out, std::string_view field) {
        if (!ok()) return false;
        const auto v = in_.read_u8();
        if (!v) return truncated(field);
        out = *v;
        return true;
    }
    // A boolean byte: true only when it holds 1.
    bool sync_flag(bool& out, std::string_view field) {
        uint8_t v = 0;
        if (!sync_u8(v, field)) return false;
        out = v == 1;
        return true;
    }
    bool sync_u32(uint32_t& out, std::string_view field) {
        if (!ok()) return false;
        const auto v = in_.read_u32();
        if (!v) return truncated(field);
        out = *v;
        return true;
    }
    bool sync_i32(int32_t& out, std::string_view field) {
        uint32_t v = 0;
        if (!sync_u32(v, field)) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    // A u32 of which only the low bits that fit `out` are kept.
    template <typename T>
    bool sync_u32_low(T& out, std::string_view field) {
        uint32_t v = 0;
        if (!sync_u32(v, field)) return false;
        out = static_cast<T>(v);
        return true;
    }
    bool sync_bytes(void* out, size_t count, std::string_view field) {
        if (!ok()) return false;
        return in_.read_bytes(out, count) || truncated(field);
    }
    // A u32 length, then that many complemented bytes; the length must not exceed
    // `max_length` nor what the file still holds.
    bool sync_text(std::string& out, size_t max_length, std::string_view field) {
        uint32_t length = 0;
        if (!sync_u32(length, field)) return false;
        if (length > max_length) return too_long(field);
        return inverted(out, length, field);
    }
    // `size` bytes holding a text that ends at its first zero byte; a field without one
    // gives its first size - 1 bytes, as if the last byte were the terminator.
    bool sync_fixed_text(std::string& out, size_t size, Stored stored, std::string_view field) {
        std::string bytes;
        if (stored == Stored::complemented) {
            if (!inverted(bytes, size, field)) return false;
        } else {
            bytes.resize(size);
            if (!sync_bytes(bytes.data(), size, field)) return false;
        }
        bytes.resize(std::min(bytes.find('\0'), size - 1));
        out = std::move(bytes);
        return true;
    }
    // A u32 count of entries that take at least `min_entry_bytes` each in the file; the
    // count must not exceed `max_count` nor what the rest of the file could hold, so a
    // damaged count never leads to a large allocation. `list` gets that many entries.
    template <typename T>
    bool sync_count(std::vector<T>& list, size_t max_count, size_t min_entry_bytes,
                    std::string_view field) {
        uint32_t n = 0;
        if (!sync_u32(n, field)) return false;
        if (n > max_count) return too_many(field);
        if (static_cast<uint64_t>(n) * min_entry_bytes > in_.remaining()) return truncated(field);
        list.resize(n);
        return true;
    }

  private:
    bool truncated(std::string_view field) {
        return fail("ファイルが途中で切れています（" + std::string(field) + "）");
    }
    bool inverted(std::string& out, size_t length, std::string_view field) {
        if (!ok()) return false;
        auto text = in_.read_inverted_text(length);
        if (!text) return truncated(field);
        out = std::move(*text);
        return true;
    }

    ByteReader& in_;
};

class SaveWriter : public SaveSyncStatus {
  public:
    static constexpr bool kReading = false;
    explicit SaveWriter(ByteWriter& out) : out_(out) {}

    bool sync_identity(const IdentityField& field, std::string_view) {
        put_identity_field(out_, field);
        return ok();
    }
    bool sync_header(std::string_view text, std::string_view, std::string_view) {
        out_.put_inverted_text(text);
        return ok();
    }
    // Written as zeros.
    bool sync_reserved(size_t count, std::string_view) {
        for (size_t i = 0; i < count; ++i) out_.put_u8(0);
        return ok();
    }
    bool sync_u8(uint8_t v, std::string_view) {
        out_.put_u8(v);
        return ok();
    }
    bool sync_flag(bool v, std::string_view) {
        out_.put_u8(v ? 1 : 0);
        return ok();
    }
    bool sync_u32(uint32_t v, std::string_view) {
        out_.put_u32(v);
        return ok();
    }
    bool sync_i32(int32_t v, std::string_view) {
        out_.put_i32(v);
        return ok();
    }
    // Zero-extended to 32 bits.
    template <typename T>
    bool sync_u32_low(T v, std::string_view) {
        out_.put_u32(v);
        return ok();
    }
    bool sync_bytes(const void* data, size_t count, std::string_view) {
        out_.put_bytes(data, count);
        return ok();
    }
    // Refused beyond `max_length`, written all the same.
    bool sync_text(const std::string& text, size_t max_length, std::string_view field) {
        if (text.size() > max_length) too_long(field);
        out_.put_u32(static_cast<uint32_t>(text.size()));
        out_.put_inverted_text(text);
        return ok();
    }
    // At most size - 1 bytes of `text` (a longer one is cut), then zeros.
    bool sync_fixed_text(const std::string& text, size_t size, Stored stored, std::string_view) {
        std::string bytes = text.substr(0, size - 1);
        bytes.resize(size, '\0');
        if (stored == Stored::complemented)
            out_.put_inverted_text(bytes);
        else
            out_.put_bytes(bytes.data(), bytes.size());
        return ok();
    }
    // Refused beyond `max_count`, written all the same.
    template <typename T>
    bool sync_count(const std::vector<T>& list, size_t max_count, size_t, std::string_view field) {
        if (list.size() > max_count) too_many(field);
        out_.put_u32(static_cast<uint32_t>(list.size()));
        return ok();
    }

  private:
    ByteWriter& out_;
};

}  // namespace lv::persist
