/*
 * Checks the block container writer in both directions: compress() must write a header whose first
 * word is the format id and whose second is the uncompressed size, and uncompress() must return
 * the input unchanged. Each format and level is run over empty, one-byte and 70000-byte inputs.
 * The direct zlib and bzip2 helpers are checked for real shrinking on repetitive data, and zlib
 * for byte-identical output across runs. Bad formats and levels must throw std::invalid_argument
 * with a named message and leave the output vector untouched.
 */
#include "authoring/container_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "persist/byte_reader.h"
namespace lv::compression {
namespace {

using Bytes = std::vector<uint8_t>;

// No bounds check: callers first assert that the block holds a whole header.
uint32_t le32(const Bytes& b, size_t at) {
    return persist::load_u32(b.data() + at);
}

Bytes sample_data(size_t n) {
    Bytes b(n);
    // XOR with i >> 9 shifts the 14-byte pattern every 512 bytes (i = 512 flips the low bit), so
    // 70000 bytes are not one short repeat.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>("lantern light "[i % 14] ^ (i >> 9));
    return b;
}

// header_id differs from format_id only for format 3, which is written as 0.
struct RoundTrip {
    uint32_t format_id;
    int level;
    uint32_t header_id;  // what the header must carry
};

TEST(ContainerWriter, RoundTripsEveryFormatAndLevel) {
    // Raw formats 0 and 3 take level 0, zlib takes -1 to 9, and bzip2 takes 1 to 9.
    const RoundTrip cases[] = {{0, 0, 0}, {3, 0, 0}, {1, -1, 1}, {1, 0, 1}, {1, 1, 1},
                               {1, 9, 1}, {2, 1, 2}, {2, 5, 2},  {2, 9, 2}};
    for (size_t size : {size_t{0}, size_t{1}, size_t{70000}}) {
        const Bytes data = sample_data(size);
        for (const auto& c : cases) {
            Bytes block;
            compress(c.format_id, data, c.level, block);
            ASSERT_GE(block.size(), kHeaderSize);
            EXPECT_EQ(le32(block, 0), c.header_id) << c.format_id;
            EXPECT_EQ(le32(block, 4), size) << c.format_id;
            Bytes decoded;
            uncompress(block, decoded);
            EXPECT_EQ(decoded, data)
                << "format " << c.format_id << " level " << c.level << " size " << size;
        }
    }
}

TEST(ContainerWriter, CompressesRepetitiveDataAndIsDeterministic) {
    const Bytes data(100000, 'a');
    Bytes z1, z2, bz;
    compress_zlib(data, 9, z1);
    compress_zlib(data, 9, z2);
    compress_bzip2(data, 9, bz);
    // 100000 identical bytes must shrink below 1000 in both formats. Only zlib is checked for
    // identical output across runs.
    EXPECT_LT(z1.size(), 1000u);
    EXPECT_LT(bz.size(), 1000u);
    EXPECT_EQ(z1, z2);
}

TEST(ContainerWriter, RejectsBadArgumentsAndKeepsOutput) {
    struct Case {
        uint32_t format_id;
        int level;
        const char* text;
    };
    const Case cases[] = {
        {1, 10, kBadZlibLevel}, {1, -2, kBadZlibLevel}, {2, 0, kParamError},
        {2, 10, kParamError},   {4, 1, kInvalidFormat},
    };
    const Bytes data = sample_data(100);
    for (const auto& c : cases) {
        Bytes out = {1, 2, 3};
        try {
            compress(c.format_id, data, c.level, out);
            ADD_FAILURE() << "no exception for format " << c.format_id << " level " << c.level;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
        // Checked after both the throwing and the non-throwing path, so a failed compress never
        // leaves partial output.
        EXPECT_EQ(out, (Bytes{1, 2, 3}));
    }
}

}  // namespace
}  // namespace lv::compression
