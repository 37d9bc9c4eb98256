/*
 * Decodes a compression container: the 32-byte header is read, format_id picks a decoder, and the
 * payload is decoded either into a vector that grows as output appears (uncompress) or into caller
 * storage of the announced size (uncompress_into). The zlib and bzip2 loops are templates over an
 * output policy, GrowingOutput or FixedOutput, which supplies room, a non-null pointer and the
 * final length check against decoded_size. Input and output go to the libraries in pieces of at
 * most kMaxFeed bytes because their counters are unsigned int. Damage becomes compression_error; a
 * bad format_id and bzip2 configuration or parameter errors become std::invalid_argument.
 */
#include "persist/compression.h"

#include <bzlib.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "persist/byte_reader.h"

namespace lv::compression {

namespace {

// One message for every damaged-stream case; the exact cause is not reported.
[[noreturn]] void fail() {
    throw compression_error(kUnspecified);
}

// Output storage that grows with what the decoder really produces, up to `limit` bytes.
class GrowingOutput {
  public:
    GrowingOutput(uint32_t limit, size_t payload_size) : limit_(limit) {
        // Enough for typical picture and script ratios in one allocation.
        constexpr size_t kFirstChunk = size_t{256} << 10;
        // Eight times the payload, at least 256 KiB, never past the limit: a 10 KiB payload
        // announcing 1 MiB starts at 256 KiB; one announcing 100 bytes starts at 100.
        buffer_.resize(std::min<size_t>(limit_, std::max(payload_size * 8, kFirstChunk)));
    }
    // Room behind `produced` bytes; empty when the limit is reached.
    std::span<uint8_t> room(size_t produced) {
        // Grows only once the buffer is full, to double plus one, capped at the limit: 256 KiB
        // becomes 512 KiB + 1.
        if (produced == buffer_.size() && buffer_.size() < limit_)
            buffer_.resize(std::min<size_t>(limit_, buffer_.size() * 2 + 1));
        return std::span<uint8_t>(buffer_).subspan(produced);
    }
    // A valid pointer even for empty room (the libraries reject null).
    uint8_t* at(size_t produced) {
        // At the limit the room is empty and the decoder gets dummy_ with zero space, so it can
        // still report stream end or stop for want of space.
        return produced < buffer_.size() ? &buffer_[produced] : &dummy_;
    }
    std::vector<uint8_t> finish(size_t produced) {
        // Output shorter than decoded_size fails here; output cannot pass the limit because room
        // never offers more.
        if (produced != limit_) fail();
        buffer_.resize(produced);
        return std::move(buffer_);
    }

  private:
    size_t limit_;
    std::vector<uint8_t> buffer_;
    uint8_t dummy_ = 0;
};

// Output into storage the caller sized to the announced length.
class FixedOutput {
  public:
    explicit FixedOutput(std::span<uint8_t> out) : out_(out) {}
    std::span<uint8_t> room(size_t produced) { return out_.subspan(produced); }
    uint8_t* at(size_t produced) { return produced < out_.size() ? &out_[produced] : &dummy_; }
    void finish(size_t produced) {
        // The same length rule as GrowingOutput; nothing is handed back since the bytes are
        // already in the caller's span.
        if (produced != out_.size()) fail();
    }

  private:
    std::span<uint8_t> out_;
    uint8_t dummy_ = 0;
};

// Half of UINT_MAX keeps every piece well inside the libraries' unsigned int counters.
constexpr size_t kMaxFeed = UINT_MAX / 2;

// Stored data needs no decoding, but its length must equal decoded_size exactly.
std::vector<uint8_t> decode_stored(std::span<const uint8_t> payload, uint32_t decoded_size) {
    if (payload.size() != decoded_size) fail();
    return std::vector<uint8_t>(payload.begin(), payload.end());
}

template <class Output>
auto inflate_into(std::span<const uint8_t> payload, Output& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) fail();
    // Ends the stream on every exit, including the exceptions thrown by fail(), so zlib's state is
    // freed.
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&z};
    size_t fed = 0, produced = 0;
    for (;;) {
        // A new piece of input is loaded only once zlib has used up the last one.
        if (z.avail_in == 0 && fed < payload.size()) {
            const size_t n = std::min(payload.size() - fed, kMaxFeed);
            z.next_in = const_cast<Bytef*>(payload.data() + fed);
            z.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        const auto room = out.room(produced);
        const size_t give = std::min(room.size(), kMaxFeed);
        // at() rather than room.data(), so an empty room still gives zlib a non-null pointer.
        z.next_out = out.at(produced);
        z.avail_out = static_cast<uInt>(give);
        const uInt in_before = z.avail_in;
        const int rc = inflate(&z, Z_NO_FLUSH);
        // zlib advances next_out itself, so the bytes made are read off the drop in avail_out.
        const size_t made = give - z.avail_out;
        produced += made;
        // Stream end stops decoding even if payload bytes remain, which is why trailing bytes are
        // ignored.
        if (rc == Z_STREAM_END) break;
        // Z_BUF_ERROR only says no progress was possible in this call; the next check decides
        // whether that is final.
        if (rc != Z_OK && rc != Z_BUF_ERROR) fail();
        // No output made and no input taken: either the input ran out before the stream ended, or
        // the output reached decoded_size while the stream had more.
        if (made == 0 && z.avail_in == in_before) fail();  // cut short, or longer than announced
    }
    // Returns the vector for GrowingOutput and nothing for FixedOutput, hence the auto return
    // type.
    return out.finish(produced);
}

std::vector<uint8_t> decode_zlib(std::span<const uint8_t> payload, uint32_t decoded_size) {
    GrowingOutput out(decoded_size, payload.size());
    return inflate_into(payload, out);
}

[[noreturn]] void fail_bzip2(int rc) {
    // Configuration and parameter codes concern the library or its call, not the data, so they are
    // not reported as damage.
    if (rc == BZ_CONFIG_ERROR) throw std::invalid_argument(kConfigError);
    if (rc == BZ_PARAM_ERROR) throw std::invalid_argument(kParamError);
    fail();
}

template <class Output>
auto bunzip_into(std::span<const uint8_t> payload, Output& out) {
    bz_stream s{};
    // Zero verbosity, and small set to 0 selects bzip2's faster decoding mode that uses more
    // memory.
    const int init = BZ2_bzDecompressInit(&s, 0, 0);
    if (init != BZ_OK) fail_bzip2(init);
    struct End {
        bz_stream* s;
        ~End() { BZ2_bzDecompressEnd(s); }
    } end{&s};
    size_t fed = 0, produced = 0;
    for (;;) {
        if (s.avail_in == 0 && fed < payload.size()) {
            const size_t n = std::min(payload.size() - fed, kMaxFeed);
            s.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(payload.data() + fed));
            s.avail_in = static_cast<unsigned>(n);
            fed += n;
        }
        const auto room = out.room(produced);
        const size_t give = std::min(room.size(), kMaxFeed);
        s.next_out = reinterpret_cast<char*>(out.at(produced));
        s.avail_out = static_cast<unsigned>(give);
        const unsigned in_before = s.avail_in;
        const int rc = BZ2_bzDecompress(&s);
        const size_t made = give - s.avail_out;
        produced += made;
        if (rc == BZ_STREAM_END) break;
        // BZ2_bzDecompress has no buffer-error code to tolerate, so anything but BZ_OK or stream
        // end is an error.
        if (rc != BZ_OK) fail_bzip2(rc);
        if (made == 0 && s.avail_in == in_before) fail();
    }
    return out.finish(produced);
}

std::vector<uint8_t> decode_bzip2(std::span<const uint8_t> payload, uint32_t decoded_size) {
    GrowingOutput out(decoded_size, payload.size());
    return bunzip_into(payload, out);
}

using Decoder = std::vector<uint8_t> (*)(std::span<const uint8_t>, uint32_t);
// Indexed by format_id after the range check; entries 0 and 3 both copy the stored payload.
constexpr Decoder kDecoders[4] = {decode_stored, decode_zlib, decode_bzip2, decode_stored};

}  // namespace

CompressionHeader read_header(std::span<const uint8_t> block) {
    if (block.size() < kHeaderSize) throw compression_error(kNoHeader);
    CompressionHeader h;
    h.format_id = persist::load_u32(block.data());
    h.decoded_size = persist::load_u32(block.data() + 4);
    // The filler is copied so the header is complete, though decoding never looks at it.
    std::memcpy(h.filler.data(), block.data() + 8, h.filler.size());
    return h;
}

void uncompress(std::span<const uint8_t> block, std::vector<uint8_t>& out) {
    const CompressionHeader h = read_header(block);
    // Checked before indexing kDecoders, whose four entries cover 0 to 3.
    if (h.format_id > kStoredAlt) throw std::invalid_argument(kInvalidFormat);
    std::vector<uint8_t> decoded =
        kDecoders[h.format_id](block.subspan(kHeaderSize), h.decoded_size);
    // Swapping only after decoding succeeded leaves `out` untouched when a decoder throws.
    out.swap(decoded);
}

void uncompress_into(std::span<const uint8_t> block, std::span<uint8_t> out) {
    const CompressionHeader h = read_header(block);
    if (h.format_id > kStoredAlt) throw std::invalid_argument(kInvalidFormat);
    // Checked before decoding, so a span of the wrong size fails without writing into it.
    if (h.decoded_size != out.size()) fail();
    const std::span<const uint8_t> payload = block.subspan(kHeaderSize);
    FixedOutput fixed(out);
    switch (h.format_id) {
        case kZlib:
            return inflate_into(payload, fixed);
        case kBzip2:
            return bunzip_into(payload, fixed);
        // kStored and kStoredAlt; memcpy is skipped for empty storage, whose data() may be null.
        default:
            if (payload.size() != out.size()) fail();
            if (!out.empty()) std::memcpy(out.data(), payload.data(), out.size());
    }
}

}  // namespace lv::compression
