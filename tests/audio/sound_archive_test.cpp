// The archive index: its checks on open and its selection rules.
#include "audio/sound_archive.h"

#include "audio_test_support.h"
#include "authoring/sound_archive_writer.h"
#include "persist/byte_writer.h"

namespace lv::audio {
namespace {

// Builds an archive in memory with one entry per name, in the order given. Entry i holds 10 + i
// bytes, all equal to i, so each entry differs from the others in both size and content. The
// writer's error text is ignored.
std::vector<uint8_t> archive_bytes(const std::vector<std::string>& names) {
    std::vector<authoring::SoundArchiveInput> entries;
    for (std::size_t i = 0; i < names.size(); ++i)
        entries.push_back({names[i], std::vector<uint8_t>(10 + i, static_cast<uint8_t>(i))});
    std::string error;
    return authoring::build_sound_archive(entries, error);
}

struct Fixture : ::testing::Test {
    test::TempDir dir;
    // Writes the bytes to a file in the fixture's temporary directory and returns its path.
    // Callers pass another name when two archives must exist at once.
    std::string write(const std::vector<uint8_t>& bytes, const std::string& name = "x.vbd") {
        std::string path = dir.file(name);
        test::write_bytes(path, bytes);
        return path;
    }
};

using SoundArchiveTest = Fixture;

TEST_F(SoundArchiveTest, SelectionByName) {
    SoundArchive archive;
    // Entries 1 to 4 are ab, abc, x01 and x02. The names share prefixes, so the cases can tell a
    // prefix match from an exact one.
    ASSERT_TRUE(archive.open(write(archive_bytes({"ab", "abc", "x01", "x02"})), 1));
    const auto& e = archive.entries();
    struct Case {
        const char* name;
        bool found;
        int current;
        uint32_t offset;
    };
    const Case cases[] = {
        {"abc", true, 2, e[1].offset},
        {"ab", true, 1, e[0].offset},
        {"a", true, 1, e[0].offset},
        {"x02", true, 4, e[3].offset},
        {"", true, 1, e[0].offset},
        // No match: current becomes 1, the offset stays that of the last selection.
        {"abcd", false, 1, e[0].offset},
        {"y", false, 1, e[0].offset},
    };
    // For a failed lookup the expected offset is entry 3's, because select_by_number(3) set it
    // just before; the offset column of those rows is never read. For example, "a" first matches
    // "ab" and gives current 1, while "abcd" matches nothing, sets current 1 and keeps entry 3's
    // offset.
    for (const auto& c : cases) {
        archive.select_by_number(3);  // a known starting point
        bool found = archive.select_by_name(c.name);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(archive.current(), c.current) << c.name;
        EXPECT_EQ(archive.current_offset(), c.found ? c.offset : e[2].offset) << c.name;
    }
}

TEST_F(SoundArchiveTest, SelectionByNumberAndNext) {
    SoundArchive archive;
    ASSERT_TRUE(archive.open(write(archive_bytes({"a", "b", "c"})), 1));
    const auto& e = archive.entries();
    EXPECT_EQ(archive.current(), 1);
    EXPECT_TRUE(archive.select_by_number(3));
    EXPECT_EQ(archive.current_offset(), e[2].offset);
    // From the last of three entries, the next selection goes back to entry 1.
    EXPECT_TRUE(archive.select_next());  // wraps
    EXPECT_EQ(archive.current(), 1);
    EXPECT_EQ(archive.current_offset(), e[0].offset);
    // Each rejected number still becomes current, as the next check shows. The offset stays at
    // entry 1's, left there by the wrap above.
    for (int bad : {0, 4, -2, -1}) {
        EXPECT_FALSE(archive.select_by_number(bad)) << bad;
        EXPECT_EQ(archive.current(), bad);
        EXPECT_EQ(archive.current_offset(), e[0].offset);  // unchanged
    }
    // After the loop, current is -1, the last rejected number, so there is no entry to advance
    // from.
    EXPECT_FALSE(archive.select_next());  // current is -1
    // 4 - 2 selects entry 2, so the next selection lands on entry 3 without wrapping.
    EXPECT_TRUE(archive.select_by_number(4 - 2));
    EXPECT_TRUE(archive.select_next());
    EXPECT_EQ(archive.current(), 3);

    SoundArchive single;
    ASSERT_TRUE(single.open(write(archive_bytes({"only"}), "one.vbd"), 1));
    // With a single entry, every next selection wraps onto that same entry.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(single.select_next());
        EXPECT_EQ(single.current(), 1);
    }
}

TEST_F(SoundArchiveTest, EmptyIndexFailsEverySelection) {
    // Never opened, so the index is empty and current starts at -1.
    SoundArchive archive;
    EXPECT_FALSE(archive.select_by_name("a"));
    EXPECT_FALSE(archive.select_by_number(1));
    EXPECT_FALSE(archive.select_next());
    EXPECT_EQ(archive.current(), -1);
}

TEST_F(SoundArchiveTest, DamagedArchivesAreRefusedAndKeepThePreviousIndex) {
    auto good = archive_bytes({"aa", "bb"});
    // Returns a copy of the good archive with a 32-bit value stored at byte position at. The case
    // names tell what sits there: the count at 10 and record 1's name length at 18.
    auto with = [&](std::size_t at, uint32_t v) {
        auto b = good;
        persist::store_u32(b.data() + at, v);
        return b;
    };
    auto magic = good;
    // Per the case name, byte 9 follows SOUNDDATE; changing it makes the header unrecognised.
    magic[9] = 'X';
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int first_entry;
        const char* reason;  // part of error_text()
    };
    const Case cases[] = {
        {"no space after SOUNDDATE", magic, 1, "not a sound archive"},
        {"count 0", with(10, 0), 1, "no entries"},
        {"count beyond the file", with(10, 0x7FFFFFFF), 1, "does not fit"},
        {"count a little beyond the records", with(10, 200), 1, "does not fit"},
        {"name length beyond the file", with(18, 0xFFFFFF00), 1, "name of record 1"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 12), 1,
         "not a sound archive"},
        {"cut in a record", std::vector<uint8_t>(good.begin(), good.begin() + 25), 1,
         "does not fit"},
        {"first entry beyond the count", good, 3, "no entry 3"},
        {"first entry 0", good, 0, "no entry 0"},
    };
    // All cases run against this one object: a three-entry archive with entry 2 selected. Each
    // refused open must leave its entries and its current selection in place.
    SoundArchive archive;
    ASSERT_TRUE(archive.open(write(archive_bytes({"keep1", "keep2", "keep3"}), "keep.vbd"), 1));
    archive.select_by_number(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(archive.open(write(c.bytes), c.first_entry));
        EXPECT_NE(archive.error_text().find(c.reason), std::string::npos) << archive.error_text();
        ASSERT_EQ(archive.entries().size(), 3u);
        EXPECT_EQ(archive.entries()[0].name, "keep1");
        EXPECT_EQ(archive.current(), 2);
    }
    // A file that does not exist is refused as well.
    EXPECT_FALSE(archive.open(dir.file("missing.vbd"), 1));
}

TEST_F(SoundArchiveTest, OffsetsBeyondTheFileAreKeptForTheDecoderToRefuse) {
    // Offsets are only checked when an entry is played (the decoder finds no stream).
    auto bytes = archive_bytes({"a"});
    // Byte 14 holds the single record's offset, as current_offset then shows. A value past the end
    // of the file still opens.
    persist::store_u32(bytes.data() + 14, 0x7FFFFFFF);
    SoundArchive archive;
    ASSERT_TRUE(archive.open(write(bytes), 1));
    EXPECT_EQ(archive.current_offset(), 0x7FFFFFFFu);
}

}  // namespace
}  // namespace lv::audio
