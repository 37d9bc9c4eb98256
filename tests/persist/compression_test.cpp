/*
 * Exercises a block decoder. A block is a 32-byte header, with a little-endian format id at offset
 * 0 and the decoded size at offset 4, followed by a payload. Ids 0 and 3 are copied as stored, id
 * 1 is inflated with zlib, and id 2 with bzip2. Payloads come from the libraries' own one-shot
 * calls, so the decoder meets real streams. Every good and bad block runs through both uncompress,
 * which fills a vector, and uncompress_into, which writes into storage already sized. Failures
 * must throw the exact class and text and leave the vector as it was.
 */
#include "persist/compression.h"

#include <bzlib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"

namespace lv::compression {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes text_bytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes sample_data(size_t n) {
    Bytes b(n);
    // Mixing i*7 with i/13 gives varied bytes without a short repeat; for example, i = 13 gives 91
    // + 1 = 92.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7 + i / 13) & 0xFF);
    return b;
}

// The bytes after the two fields are set to filler, so a test can show they play no part in
// decoding.
Bytes header(uint32_t format_id, uint32_t decoded_size, uint8_t filler = 0xA5) {
    Bytes h(kHeaderSize, filler);
    persist::store_u32(h.data(), format_id);
    persist::store_u32(h.data() + 4, decoded_size);
    return h;
}

Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Streams made with the libraries directly, not with our writers.
Bytes zlib_stream(const Bytes& data) {
    // compressBound gives the worst-case size for this length, and compress2 then lowers n to the
    // bytes actually written, hence the resize.
    uLongf n = compressBound(data.size());
    Bytes out(n);
    EXPECT_EQ(compress2(out.data(), &n, data.data(), data.size(), 6), Z_OK);
    out.resize(n);
    return out;
}

Bytes bzip2_stream(const Bytes& data) {
    // Room for the input plus a hundredth plus 600 bytes; the call then sets n to the length
    // actually produced.
    unsigned n = static_cast<unsigned>(data.size() + data.size() / 100 + 600);
    Bytes out(n);
    // data() of an empty vector may be null, so a local byte gives the library a valid pointer for
    // a zero-length input.
    char empty = 0;
    EXPECT_EQ(
        BZ2_bzBuffToBuffCompress(
            reinterpret_cast<char*>(out.data()), &n,
            data.empty() ? &empty : reinterpret_cast<char*>(const_cast<uint8_t*>(data.data())),
            static_cast<unsigned>(data.size()), 9, 0, 30),
        BZ_OK);
    out.resize(n);
    return out;
}

Bytes container(uint32_t id, const Bytes& data, const Bytes& payload) {
    return cat(header(id, static_cast<uint32_t>(data.size())), payload);
}

struct GoodCase {
    const char* name;
    Bytes block;
    Bytes expected;
};

TEST(Uncompress, DecodesEveryFormat) {
    const Bytes data = sample_data(5000);
    const Bytes zeros(8 << 20, 0);  // far more than the first output chunk
    const GoodCase cases[] = {
        {"stored empty, exactly 32 bytes", header(0, 0), {}},
        {"stored", container(0, data, data), data},
        {"id 3 as stored", container(3, data, data), data},
        {"zlib", container(1, data, zlib_stream(data)), data},
        {"zlib empty", container(1, {}, zlib_stream({})), {}},
        {"zlib with bytes after the stream",
         cat(container(1, data, zlib_stream(data)), text_bytes("tail")), data},
        {"zlib growing past the first chunk", container(1, zeros, zlib_stream(zeros)), zeros},
        {"bzip2", container(2, data, bzip2_stream(data)), data},
        {"bzip2 empty", container(2, {}, bzip2_stream({})), {}},
        {"bzip2 with bytes after the stream",
         cat(container(2, data, bzip2_stream(data)), text_bytes("tail")), data},
        {"bzip2 growing past the first chunk", container(2, zeros, bzip2_stream(zeros)), zeros},
    };
    // The vector starts with unrelated text, to show uncompress replaces its contents rather than
    // appending. The sized storage is pre-filled with 0xAA, so any byte left unwritten would show.
    for (const auto& c : cases) {
        Bytes out = text_bytes("old contents");
        uncompress(c.block, out);
        EXPECT_EQ(out, c.expected) << c.name;
        Bytes sized(c.expected.size(), 0xAA);
        uncompress_into(c.block, sized);
        EXPECT_EQ(sized, c.expected) << c.name << " (into sized storage)";
    }
}

TEST(Uncompress, FillerIsNeverRead) {
    const Bytes data = sample_data(300);
    const Bytes payload = zlib_stream(data);
    // The same payload under two fillers must give equal results, proving only the id and size
    // fields are read.
    Bytes a = cat(header(1, 300, 0x00), payload);
    Bytes b = cat(header(1, 300, 0xFF), payload);
    Bytes out_a, out_b;
    uncompress(a, out_a);
    uncompress(b, out_b);
    EXPECT_EQ(out_a, data);
    EXPECT_EQ(out_b, data);
}

enum class Kind { Damaged, BadArgument };

struct BadCase {
    const char* name;
    Bytes block;
    Kind kind;
    const char* text;
};

TEST(Uncompress, RejectsBadBlocksWithTheirTexts) {
    const Bytes data = sample_data(1000);
    const Bytes z = zlib_stream(data);
    const Bytes bz = bzip2_stream(data);
    Bytes z_bad_check = z;
    // Flipping the last byte damages the trailing Adler-32 checksum, so the fault appears only
    // once the whole stream has been read.
    z_bad_check.back() ^= 0x01;
    Bytes bz_bad_magic = bz;
    // Replacing the first byte breaks the signature a bzip2 stream begins with.
    bz_bad_magic[0] = 'X';
    const Bytes good_header = header(0, 0);
    Bytes bz_bad_data = bz;
    // A flipped byte in the middle damages the compressed data itself rather than the stream's
    // start.
    bz_bad_data[bz.size() / 2] ^= 0x55;
    // A format id above 3 throws invalid_argument with kInvalidFormat, including 0x80000000, which
    // would be negative if read as signed. Every other case is damaged data: the produced length
    // must match the header exactly, so one byte more or less fails, and an announced size of
    // 0xFFFFFFFF must also fail that way.
    const BadCase cases[] = {
        {"empty input", {}, Kind::Damaged, kNoHeader},
        {"31 bytes of a good header", Bytes(good_header.begin(), good_header.end() - 1),
         Kind::Damaged, kNoHeader},
        {"format 4", header(4, 0), Kind::BadArgument, kInvalidFormat},
        {"format negative as signed", header(0x80000000u, 0), Kind::BadArgument, kInvalidFormat},
        {"stored one byte long", cat(header(0, 999), data), Kind::Damaged, kUnspecified},
        {"stored one byte short", cat(header(0, 1001), data), Kind::Damaged, kUnspecified},
        {"id 3 length mismatch", cat(header(3, 5), data), Kind::Damaged, kUnspecified},
        {"zlib yields one more", cat(header(1, 999), z), Kind::Damaged, kUnspecified},
        {"zlib yields one less", cat(header(1, 1001), z), Kind::Damaged, kUnspecified},
        {"zlib cut short", cat(header(1, 1000), Bytes(z.begin(), z.end() - 6)), Kind::Damaged,
         kUnspecified},
        {"zlib bad checksum", cat(header(1, 1000), z_bad_check), Kind::Damaged, kUnspecified},
        {"zlib not a stream", cat(header(1, 1000), data), Kind::Damaged, kUnspecified},
        {"zlib empty payload", header(1, 0), Kind::Damaged, kUnspecified},
        {"zlib huge announced size", cat(header(1, 0xFFFFFFFFu), z), Kind::Damaged, kUnspecified},
        {"bzip2 yields one more", cat(header(2, 999), bz), Kind::Damaged, kUnspecified},
        {"bzip2 yields one less", cat(header(2, 1001), bz), Kind::Damaged, kUnspecified},
        {"bzip2 cut short", cat(header(2, 1000), Bytes(bz.begin(), bz.end() - 8)), Kind::Damaged,
         kUnspecified},
        {"bzip2 bad magic", cat(header(2, 1000), bz_bad_magic), Kind::Damaged, kUnspecified},
        {"bzip2 bad data", cat(header(2, 1000), bz_bad_data), Kind::Damaged, kUnspecified},
        {"bzip2 empty payload", header(2, 0), Kind::Damaged, kUnspecified},
        {"bzip2 huge announced size", cat(header(2, 0xFFFFFFFFu), bz), Kind::Damaged, kUnspecified},
    };
    // Runs `decode` and checks that it throws the case's kind of fault with its text.
    const auto expect_fault = [](const BadCase& c, const char* how, const auto& decode) {
        // Exactly one catch must run; if decode() returns normally, the failure is recorded
        // instead of passing silently.
        try {
            decode();
            ADD_FAILURE() << c.name << " " << how << ": no exception";
        } catch (const compression_error& e) {
            EXPECT_EQ(c.kind, Kind::Damaged) << c.name << " " << how;
            EXPECT_STREQ(e.what(), c.text) << c.name << " " << how;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(c.kind, Kind::BadArgument) << c.name << " " << how;
            EXPECT_STREQ(e.what(), c.text) << c.name << " " << how;
        }
    };
    for (const auto& c : cases) {
        const Bytes before = text_bytes("untouched");
        Bytes out = before;
        expect_fault(c, "into a vector", [&] { uncompress(c.block, out); });
        // Any fault must leave the caller's vector exactly as it was before the call.
        EXPECT_EQ(out, before) << c.name << ": output changed on failure";
        // Into storage of the announced size (capped, as a caller checks it), the same fault.
        const uint32_t announced = c.block.size() >= 8 ? persist::load_u32(c.block.data() + 4) : 0;
        // Capped at 4096 so the 0xFFFFFFFF cases allocate little. That storage is then smaller
        // than announced, and it must still produce the same fault.
        Bytes sized(std::min<uint32_t>(announced, 4096));
        expect_fault(c, "into sized storage", [&] { uncompress_into(c.block, sized); });
    }
}

TEST(CompressionError, IsAPlainStandardException) {
    // The class derives from std::exception directly, so a handler for runtime_error or
    // logic_error does not catch it.
    static_assert(std::is_base_of_v<std::exception, compression_error>);
    static_assert(!std::is_base_of_v<std::runtime_error, compression_error>);
    static_assert(!std::is_base_of_v<std::logic_error, compression_error>);
    EXPECT_STREQ(compression_error().what(), "");
    std::string message = "copied";
    // Changing the source string afterwards shows the error keeps its own copy of the message.
    const compression_error e(message);
    message[0] = 'X';
    EXPECT_STREQ(e.what(), "copied");
}

TEST(CompressionHeader, ReadsLittleEndianFields) {
    // Distinct bytes in each field show the byte order: the first stored byte becomes the low byte
    // of the value.
    Bytes block = header(0x04030201u, 0x0A090807u, 0x5C);
    const CompressionHeader h = read_header(block);
    EXPECT_EQ(h.format_id, 0x04030201u);
    EXPECT_EQ(h.decoded_size, 0x0A090807u);
    EXPECT_EQ(h.filler[0], 0x5C);
    // 31 bytes is one short of a header and must throw.
    EXPECT_THROW(read_header(std::span<const uint8_t>(block).first(31)), compression_error);
}

}  // namespace
}  // namespace lv::compression
