/*
 * Tests ImageArchive by building archives in memory with the authoring writer, writing them into a
 * per-test temporary directory, opening them, and loading entries through ImageArchive::load and
 * Picture. The lookup test covers how find and Picture::load_named match names and parts. The load
 * test covers each compression form and the last block. The damage tests patch single header or
 * block fields, located by headers. They check that open refuses a broken table, while a broken
 * block fails only its own load, with one reported text and the target picture left untouched.
 */
#include "graphics/image_archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "authoring/image_archive_writer.h"
#include "support/fixture_archives.h"
#include "graphics/picture.h"
#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/compression.h"

namespace lv::graphics {
namespace {

using authoring::ImageArchiveEntry;
using fixture::picture;

// Fails the test on a writer error but still returns the bytes, so a broken fixture also shows up
// later as a failed open.
std::vector<uint8_t> build(const std::vector<ImageArchiveEntry>& entries) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(authoring::build_image_archive(entries, bytes, error)) << error;
    return bytes;
}

// Overwrites any file with the same name, which lets the damage loops reuse one path for every
// case.
std::string write(const std::string& dir, const std::string& name,
                  const std::vector<uint8_t>& bytes) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    persist::store_u32(b.data() + at, v);
}
uint32_t get_u32(const std::vector<uint8_t>& b, size_t at) {
    return persist::load_u32(b.data() + at);
}

// Byte positions of one entry's header fields.
struct HeaderAt {
    size_t rect, name_length, part_length, offset;
};
// Walks the table as these tests expect it to be laid out. The entry count is at byte 10 and the
// first entry at byte 14. Within an entry, the rectangle starts 8 bytes in and a length-prefixed
// name 24 bytes in, followed by a length-prefixed part and then a 4-byte block offset.
std::vector<HeaderAt> headers(const std::vector<uint8_t>& b) {
    std::vector<HeaderAt> out;
    size_t p = 14;
    for (uint32_t i = 0, n = get_u32(b, 10); i < n; ++i) {
        HeaderAt h;
        h.rect = p + 8;
        h.name_length = p + 24;
        p = h.name_length + 4 + get_u32(b, h.name_length);
        h.part_length = p;
        p = h.part_length + 4 + get_u32(b, h.part_length);
        h.offset = p;
        p += 4;
        out.push_back(h);
    }
    return out;
}

class ImageArchiveTest : public ::testing::Test {
  protected:
    // Each test gets its own directory, which TearDown removes along with everything in it.
    std::string dir = fixture::temp_dir("archive");
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(ImageArchiveTest, NameNeedsExactlyAFourCharacterSuffixAndPartRules) {
    // Each entry's only pixel is 0xFF000000 plus its index, so the loaded pixel tells which entry
    // matched.
    const std::vector<ImageArchiveEntry> entries = {
        picture("SYSTEM2", "one", {0, 0, 1, 1}, 0xFF000000),       // 0: the bare name
        picture("SYSTEM2abc", "one", {0, 0, 1, 1}, 0xFF000001),    // 1: three more
        picture("SYSTEM2abcde", "one", {0, 0, 1, 1}, 0xFF000002),  // 2: five more
        picture("SYSTEM2.bmp", "one", {0, 0, 1, 1}, 0xFF000003),   // 3
        picture("SYSTEM2.bmp", "NO NAME", {0, 0, 1, 1}, 0xFF000004),
        picture("SYSTEM2.bmp", "ones", {0, 0, 1, 1}, 0xFF000005),
        picture("OTHER.bmp", "NO NAME (2)", {0, 0, 1, 1}, 0xFF000006),
        picture("OTHER.bmp", "x", {0, 0, 1, 1}, 0xFF000007),
        picture("THIRD.bmp", "one", {0, 0, 1, 1}, 0xFF000008),
    };
    ImageArchive archive;
    ASSERT_TRUE(archive.open(write(dir, "names.pcd", build(entries))));
    struct Case {
        const char* name;
        std::optional<std::string_view> part;
        int expected;
    };
    // Traced: a stored name must be the asked name plus exactly four characters, so SYSTEM finds
    // SYSTEM2abc at 1, and SYSTEM2 skips 0 to 2. The first entry in table order wins when its part
    // equals the asked part or begins with NO NAME; with no part asked, the first name match wins.
    const Case cases[] = {
        {"SYSTEM2", std::nullopt, 3},
        {"SYSTEM2", "one", 3},
        {"SYSTEM2", "two", 4},  // "NO NAME" matches any part asked for
        {"SYSTEM2", "on", 4},   // a prefix of "one" is not "one"
        {"SYSTEM", std::nullopt, 1},
        {"OTHER", "x", 6},  // the part only has to begin with "NO NAME"
        {"THIRD", "one", 8},
        {"THIRD", "on", -1},
        {"THIRD", "ONE", -1},  // case counts
        {"third", "one", -1},
        {"MISSING", std::nullopt, -1},
    };
    for (const auto& c : cases) {
        Picture p;
        EXPECT_EQ(archive.find(c.name, c.part), c.expected)
            << c.name << " / " << c.part.value_or("(none)");
        EXPECT_EQ(p.load_named(archive, c.name, c.part), c.expected) << c.name;
        if (c.expected >= 0) {
            ASSERT_TRUE(p.loaded());
            EXPECT_EQ(p.pixels()[0], 0xFF000000u | static_cast<uint32_t>(c.expected));
        } else {
            EXPECT_FALSE(p.loaded());
            // A name that is not found is not an error, so no text is left behind.
            EXPECT_EQ(archive.error_text(), "");
        }
    }
}

TEST_F(ImageArchiveTest, LoadsEveryCompressionAndTheLastBlockRunsToTheEnd) {
    std::vector<ImageArchiveEntry> entries = {
        picture("A000.bmp", "NO NAME", {-5, 10, 3, 12}, 0x80112233),
        picture("B000.bmp", "NO NAME", {0, 0, 7, 3}, 0xFF445566),
        picture("C000.bmp", "NO NAME", {100, 200, 103, 205}, 0x00778899),
    };
    // The three entries use format 0, format 2 at level 1, and the writer's default; the last also
    // carries a non-zero word0 that must read back.
    entries[0].format_id = 0;
    entries[1].format_id = 2;
    entries[1].level = 1;
    entries[2].word0 = 0xDEADBEEF;
    ImageArchive archive;
    ASSERT_TRUE(archive.open(write(dir, "three.pcd", build(entries))));
    EXPECT_EQ(archive.entry_count(), 3u);
    EXPECT_EQ(archive.magic(), "IMAGEDATE ");
    for (uint32_t i = 0; i < 3; ++i) {
        Picture p;
        ASSERT_TRUE(p.load_index(archive, i)) << i << ": " << archive.error_text();
        EXPECT_EQ(p.rect(), entries[i].rect);
        EXPECT_EQ(p.word0, entries[i].word0);
        EXPECT_EQ(std::vector<uint32_t>(p.pixels(), p.pixels() + p.byte_size() / 4),
                  entries[i].pixels);
    }
    Picture p;
    int reports = 0;
    archive.set_error_reporter([&](const std::string&) { ++reports; });
    // An index out of range fails quietly, with no text and no reporter call.
    EXPECT_FALSE(archive.load(3, p)) << "index equal to the count";
    EXPECT_EQ(archive.error_text(), "");
    EXPECT_EQ(reports, 0) << "nothing to show for an index out of range";

    // One entry alone: its block is the rest of the file.
    ASSERT_TRUE(archive.open(write(dir, "one.pcd", build({entries[1]}))));
    EXPECT_EQ(archive.entry_count(), 1u);
    ASSERT_TRUE(archive.load(0, p));
    EXPECT_EQ(p.at(6, 2), 0xFF445566u);
    EXPECT_EQ(archive.find("A000", std::nullopt), -1) << "re-opening replaces the entries";

    // A failed open clears what the previous open left.
    EXPECT_FALSE(archive.open(dir + "/missing.pcd"));
    EXPECT_EQ(archive.entry_count(), 0u);
    EXPECT_FALSE(archive.load(0, p));
    EXPECT_EQ(archive.find("B000", std::nullopt), -1) << "a failed open leaves nothing reachable";
}

// Damaged tables: open fails, nothing is reachable.
TEST_F(ImageArchiveTest, DamagedTablesAreRefusedAtOpen) {
    const std::vector<uint8_t> good = build({picture("A000.bmp", "NO NAME", {0, 0, 2, 2}, 1),
                                             picture("B000.bmp", "NO NAME", {0, 0, 2, 2}, 2)});
    const auto h = headers(good);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each case damages a copy of a valid two-entry archive. Offset 20 falls inside the first
    // entry's header. Resizing to h[1].part_length ends the file mid-table. Twelve bytes cut the
    // 4-byte count at byte 10 in half.
    const Case cases[] = {
        {"no entries", [](auto& b) { put_u32(b, 10, 0); }},
        {"count beyond the file", [](auto& b) { put_u32(b, 10, 5000); }},
        {"huge count", [](auto& b) { put_u32(b, 10, 0xFFFFFFFF); }},
        {"name length beyond the file", [&](auto& b) { put_u32(b, h[0].name_length, 0x7FFFFFF0); }},
        {"part length beyond the file", [&](auto& b) { put_u32(b, h[1].part_length, 100000); }},
        {"offset beyond the file",
         [&](auto& b) { put_u32(b, h[1].offset, static_cast<uint32_t>(b.size() + 1)); }},
        {"offset inside the table", [&](auto& b) { put_u32(b, h[0].offset, 20); }},
        {"offsets out of order",
         [&](auto& b) {
             const uint32_t a = get_u32(b, h[0].offset);
             put_u32(b, h[0].offset, get_u32(b, h[1].offset));
             put_u32(b, h[1].offset, a);
         }},
        {"cut inside the table", [&](auto& b) { b.resize(h[1].part_length); }},
        {"shorter than the count", [](auto& b) { b.resize(12); }},
        {"empty file", [](auto& b) { b.clear(); }},
    };
    // Each refusal must leave no entries and some error text, and load(0) must fail.
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        ImageArchive archive;
        EXPECT_FALSE(archive.open(write(dir, "bad.pcd", bytes))) << c.what;
        EXPECT_EQ(archive.entry_count(), 0u) << c.what;
        EXPECT_FALSE(archive.error_text().empty()) << c.what;
        Picture p;
        EXPECT_FALSE(archive.load(0, p)) << c.what;
    }
}

// Damaged entries: the table opens, the load fails with the text the player is shown and
// the picture keeps what it held.
TEST_F(ImageArchiveTest, DamagedBlocksFailTheLoadWithTheirText) {
    const std::vector<uint8_t> good =
        build({picture("A000.bmp", "NO NAME", {0, 0, 4, 4}, 0xFF102030),
               picture("B000.bmp", "NO NAME", {0, 0, 4, 4}, 0xFF405060)});
    const auto h = headers(good);
    // The file position of entry 0's block; the block cases patch bytes relative to it.
    const size_t block0 = get_u32(good, h[0].offset);
    const std::string unspecified = compression::kUnspecified;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        uint32_t index;
        std::string text;
    };
    const Case cases[] = {
        {"stream that does not decode",
         [&](auto& b) {
             // Flips ten bytes of the block so that its stream no longer decodes, which gives the
             // generic text.
             for (size_t i = block0 + 34; i < block0 + 44; ++i) b[i] ^= 0x5A;
         },
         0, unspecified},
        {"block shorter than a header", [&](auto& b) { b.resize(get_u32(b, h[1].offset) + 20); }, 1,
         compression::kNoHeader},
        {"rectangle wider than the pixels", [&](auto& b) { put_u32(b, h[0].rect + 8, 5); }, 0,
         unspecified},
        {"negative rectangle",
         [&](auto& b) { put_u32(b, h[0].rect + 8, static_cast<uint32_t>(-3)); }, 0, unspecified},
        {"huge rectangle",
         [&](auto& b) {
             put_u32(b, h[0].rect + 8, 200000);
             put_u32(b, h[0].rect + 12, 200000);
         },
         0, unspecified},
        {"coordinates out of range",
         [&](auto& b) {
             put_u32(b, h[0].rect, 0x80000000u);
             put_u32(b, h[0].rect + 8, 0x80000004u);
         },
         0, unspecified},
        {"announced size unlike the rectangle",
         [&](auto& b) { put_u32(b, block0 + 4, 0xFFFFFFF0); }, 0, unspecified},
        {"unknown format id", [&](auto& b) { put_u32(b, block0, 7); }, 0,
         "invalid format_id passed to uncompress()"},
        {"file cut after opening is read short", [&](auto&) {}, 1, unspecified},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        const std::string path = write(dir, "bad.pcd", bytes);
        ImageArchive archive;
        std::vector<std::string> reported;
        archive.set_error_reporter([&](const std::string& text) { reported.push_back(text); });
        ASSERT_TRUE(archive.open(path)) << c.what << ": " << archive.error_text();
        if (std::string(c.what).starts_with("file cut"))
            std::filesystem::resize_file(path, bytes.size() - 10);
        Picture p;
        // A 1x1 picture filled with 7s; a failed load must leave both its rectangle and that pixel
        // as they were.
        p.resize(1, 1);
        p.fill(7, 7, 7, 7);
        EXPECT_FALSE(archive.load(c.index, p)) << c.what;
        EXPECT_EQ(archive.error_text(), c.text) << c.what;
        // The reporter gets the same text as error_text, exactly once per failed load.
        EXPECT_EQ(reported, std::vector<std::string>{c.text}) << c.what << ": reported once";
        EXPECT_EQ(p.rect(), (PixelRect{0, 0, 1, 1})) << c.what << ": picture unchanged";
        EXPECT_EQ(p.at(0, 0), 0x07070707u) << c.what;
        EXPECT_EQ(p.load_named(archive, c.index == 0 ? "A000" : "B000"), -1) << c.what;
        // The other entry still loads.
        Picture other;
        // Checked only when entry 0 is damaged, since the entry 1 cases cut the file inside entry
        // 1.
        if (c.index == 0) {
            EXPECT_TRUE(archive.load(1, other)) << c.what;
        }
    }
}

}  // namespace
}  // namespace lv::graphics
