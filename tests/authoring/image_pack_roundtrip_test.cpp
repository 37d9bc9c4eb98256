// Unpacking an archive to PNG files and a manifest, then packing it again, gives back
// the same table and the same pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "authoring/image_archive_packer.h"
#include "authoring/image_manifest.h"
#include "support/fixture_archives.h"
#include "graphics/image_archive.h"
#include "graphics/picture.h"

namespace lv::graphics {
namespace {

// A missing file reads as empty.
std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The table: everything before the first block.
std::vector<uint8_t> table_of(const std::string& path) {
    // Takes the bytes up to the first entry's data_offset and needs the archive to open with at
    // least one entry.
    ImageArchive a;
    EXPECT_TRUE(a.open(path));
    const auto bytes = read_all(path);
    return {bytes.begin(), bytes.begin() + a.entries()[0].data_offset};
}

// Each test gets its own temporary directory, removed in TearDown even when an assertion ends the
// test early.
class RoundTrip : public ::testing::Test {
  protected:
    std::string dir = fixture::temp_dir("roundtrip");
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The unpacked folder holds manifest.toml, which the packer reads back. The tables must match
    // byte for byte, then every entry's rectangle and its pixels, compared as byte_size / 4 32-bit
    // words.
    void check(const std::string& original) {
        std::string error;
        ASSERT_TRUE(authoring::unpack_image_archive(original, dir + "/out", error)) << error;
        const std::string repacked = dir + "/repacked.pcd";
        ASSERT_TRUE(authoring::pack_image_archive(dir + "/out/manifest.toml", repacked, error))
            << error;
        EXPECT_EQ(table_of(repacked), table_of(original));
        ImageArchive a, b;
        ASSERT_TRUE(a.open(original));
        ASSERT_TRUE(b.open(repacked));
        ASSERT_EQ(a.entry_count(), b.entry_count());
        for (uint32_t i = 0; i < a.entry_count(); ++i) {
            Picture pa, pb;
            ASSERT_TRUE(a.load(i, pa));
            ASSERT_TRUE(b.load(i, pb));
            EXPECT_EQ(pa.rect(), pb.rect());
            ASSERT_EQ(pa.byte_size(), pb.byte_size());
            EXPECT_TRUE(std::equal(pa.pixels(), pa.pixels() + pa.byte_size() / 4, pb.pixels()))
                << i;
        }
    }
};

TEST_F(RoundTrip, SystemFixtureWithShiftJisNames) {
    check(fixture::archives().system_archive);
}

TEST_F(RoundTrip, EveryCompressionOddNamesAndEmptyParts) {
    // The entries cover a negative rectangle, a name byte that is not Shift-JIS, a zero-width
    // rectangle with no pixels, and a partly transparent colour. Below they get mixed formats and
    // levels.
    std::vector<authoring::ImageArchiveEntry> entries = {
        fixture::picture("A000.bmp", "NO NAME", {-3, -4, 5, 6}, 0x80FF0000),
        fixture::picture("B\x82.bmp", "\xFF\x01", {0, 0, 3, 2}, 0x00000000),  // not Shift-JIS
        fixture::picture("C000.bmp", "empty", {7, 7, 7, 9}, 0),
        fixture::picture("D000.bmp", "NO NAME", {0, 0, 2, 2}, 0x12345678),
    };
    entries[0].format_id = 2;
    entries[0].level = 3;
    entries[1].format_id = 0;
    entries[3].level = 1;
    const std::string original = dir + "/odd.pcd";
    std::string error;
    ASSERT_TRUE(authoring::write_image_archive(original, entries, error)) << error;
    check(original);

    // The manifest must keep the odd name byte for byte, write no file for the empty entry, and
    // record entry 0's level 3 so the repack compresses it the same way.
    authoring::ImageManifest m;
    ASSERT_TRUE(authoring::read_image_manifest(dir + "/out/manifest.toml", m, error)) << error;
    EXPECT_EQ(m.entries[1].name, "B\x82.bmp") << "kept as hex";
    EXPECT_EQ(m.entries[2].file, "") << "no pixels, no file";
    EXPECT_EQ(m.entries[0].level, 3);
}

TEST_F(RoundTrip, PackRefusesPicturesThatDoNotFitTheirRectangle) {
    std::string error;
    ASSERT_TRUE(
        authoring::unpack_image_archive(fixture::archives().system_archive, dir + "/out", error));
    authoring::ImageManifest m;
    ASSERT_TRUE(authoring::read_image_manifest(dir + "/out/manifest.toml", m, error));
    // Widening the rectangle by one pixel while leaving its unpacked PNG unchanged makes the
    // picture too small for it. This needs the fixture to have at least ten entries.
    m.entries[9].rect.right += 1;
    ASSERT_TRUE(authoring::write_image_manifest(dir + "/out/manifest.toml", m, error));
    EXPECT_FALSE(authoring::pack_image_archive(dir + "/out/manifest.toml", dir + "/x.pcd", error));
    EXPECT_NE(error.find("does not match the rectangle"), std::string::npos) << error;
}

}  // namespace
}  // namespace lv::graphics
