/*
 * Tests for the system data file. serialize_system_data lays out a 24-byte title, a 24-byte
 * version, a 1016-byte settings block, 2000 four-byte flags, a read_map list, a seen_pictures list
 * and one ending byte, and save/load move that image through a file on disk. parse_system_data
 * must reject input with a wrong header. For truncated or padded input it keeps every leading
 * field that is whole and leaves the rest at defaults. rich_data fills every section with a
 * non-default value so a field that is not read, or read wrongly, shows up when results are
 * compared.
 */
#include "persist/system_data.h"

#include <gtest/gtest.h>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/file_identity.h"
#include "support/temp_dir.h"

namespace lv::persist {
namespace {

using test::TempDir;
using Bytes = std::vector<uint8_t>;

// Passed to every load; the defaults a load falls back on are default_settings(kSystem).
const MixerVolumes kSystem{100, 200, 300, 400};

// Flag 0 is -1 to check sign handling and flag 1999 is the last of the 2000 flags. The read_map
// key 0xFFFFFFFF is the largest 32-bit value, and one picture entry has an empty name.
SystemData rich_data() {
    SystemData d;
    d.settings = default_settings({1, 2, 3, 4});
    d.settings.message_speed = 4;
    d.persistent_flags[0] = -1;
    d.persistent_flags[1999] = 0x12345678;
    d.read_map = {{3, 120}, {0xFFFFFFFF, 7}};
    // Shift-JIS names with bytes above 0x7F survive the complement.
    d.seen_pictures = {{"EV01a", "\x83\x43\x83\x78\x83\x93\x83\x67"}, {"", "x"}};
    d.ending_seen = 1;
    return d;
}

uint32_t le32(const Bytes& b, size_t at) {
    return persist::load_u32(b.data() + at);
}

TEST(SystemData, WritesTheExactLayout) {
    const SystemData d = rich_data();
    const Bytes b = serialize_system_data(d, 1);
    // read_map: a 4-byte count plus two 8-byte pairs. seen_pictures: a count plus, per entry, two
    // length-prefixed strings, "EV01a" (5 bytes) with an 8-byte name, then "" with "x". So lists =
    // 20 + 4 + 21 + 9 = 54, and the file is 48 + 1016 + 8000 + 54 + 1 = 9119 bytes.
    const size_t lists = 4 + 2 * 8 + 4 + (4 + 5 + 4 + 8) + (4 + 0 + 4 + 1);
    ASSERT_EQ(b.size(), 24 + 24 + 1016 + 8000 + lists + 1);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 24),
              std::string(kTitleField.begin(), kTitleField.end()));
    EXPECT_EQ(std::string(b.begin() + 24, b.begin() + 48),
              std::string(kSystemDataVersionField.begin(), kSystemDataVersionField.end()));
    const SettingsBlock block = serialize_settings(d.settings);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), b.begin() + 48));
    // Flags start at 48 + 1016 = 1064, and -1 is stored little-endian as 0xFFFFFFFF.
    EXPECT_EQ(le32(b, 1064), 0xFFFFFFFFu);
    EXPECT_EQ(le32(b, 1064 + 4 * 1999), 0x12345678u);
    // 1064 + 8000 = 9064 is where the read_map count begins.
    size_t at = 9064;
    EXPECT_EQ(le32(b, at), 2u);
    EXPECT_EQ(le32(b, at + 4), 3u);
    EXPECT_EQ(le32(b, at + 8), 120u);
    EXPECT_EQ(le32(b, at + 12), 0xFFFFFFFFu);
    // Skipping the count and two pairs (4 + 16) lands on the seen_pictures count at 9084.
    at += 20;
    EXPECT_EQ(le32(b, at), 2u);
    EXPECT_EQ(le32(b, at + 4), 5u);
    // Name bytes are stored as their bitwise complement. 'E' sits after the count and the first
    // length (at + 8). The second length follows the 5-byte name at at + 13, and its first byte,
    // 0x83, is at at + 17.
    EXPECT_EQ(b[at + 8], static_cast<uint8_t>(~'E'));
    EXPECT_EQ(le32(b, at + 13), 8u);
    EXPECT_EQ(b[at + 17], static_cast<uint8_t>(~0x83));
    EXPECT_EQ(b.back(), 1);
}

// The pre-existing 20000-byte file is longer than the 9119 new bytes, so an exact match shows the
// old tail is gone. The single directory entry shows no extra file remains beside it.
TEST(SystemData, RoundTripsThroughTheFile) {
    TempDir dir;
    const std::string path = dir.file(kSystemDataFileName);
    dir.write(kSystemDataFileName, Bytes(20000, 0x5A));  // an older, longer file
    const SystemData written = rich_data();
    ASSERT_TRUE(save_system_data(path, written, 1));
    EXPECT_EQ(dir.read(kSystemDataFileName), serialize_system_data(written, 1))
        << "no old tail is kept";
    EXPECT_EQ(dir.entries(), std::vector<std::string>{kSystemDataFileName});
    SystemData read;
    EXPECT_TRUE(load_system_data(path, kSystem, read));
    EXPECT_EQ(read, written);
}

// A failed load still overwrites the whole output, so the rich_data it started with is replaced by
// defaults.
TEST(SystemData, MissingFileGivesDefaults) {
    TempDir dir;
    SystemData read = rich_data();
    EXPECT_FALSE(load_system_data(dir.file(kSystemDataFileName), kSystem, read));
    SystemData expected;
    expected.settings = default_settings(kSystem);
    EXPECT_EQ(read, expected);
}

// Writes `d`, then lets `damage` change the bytes; the reader must keep what is whole.
struct Broken {
    const char* name;
    std::function<void(Bytes&)> damage;
    // The expected return of parse_system_data: false when the header or layout is rejected, true
    // when a recognisable file is cut short or has extra bytes.
    bool valid;
    std::function<void(SystemData&)> expect;  // changes to defaults the result must show
};

// Every case starts from rich_data, so the comparison proves that fields not read are reset to
// defaults rather than left as they were.
TEST(SystemData, ReadsDamagedFilesWithoutTrustingThem) {
    const SystemData d = rich_data();
    const Bytes good = serialize_system_data(d, 1);
    // These equal the 9064 and 9084 computed in WritesTheExactLayout.
    const size_t read_map_at = 9064, pictures_at = 9084;
    auto cut = [](size_t n) { return [n](Bytes& b) { b.resize(n); }; };
    auto put32 = [](size_t at, uint32_t v) {
        return [at, v](Bytes& b) { store_u32(b.data() + at, v); };
    };
    auto settings_only = [&](SystemData& r) { r.settings = d.settings; };
    auto with_flags = [&](SystemData& r) {
        settings_only(r);
        r.persistent_flags = d.persistent_flags;
    };
    const Broken cases[] = {
        {"empty", cut(0), false, {}},
        {"a few bytes", cut(10), false, {}},
        {"save-file version", [](Bytes& b) { b[24] = '1'; }, false, {}},
        {"older layout",
         [](Bytes& b) {
             // Dropping the 48 header bytes and sizing the rest to 608 + 8000 + 9 gives a file
             // with no title or version; it is rejected and nothing from it is kept.
             b.erase(b.begin(), b.begin() + 48);
             b.resize(608 + 8000 + 9);
         },
         false,
         {}},
        {"header only", cut(48), true, {}},
        {"settings cut short", cut(48 + 6), true,
         [&](SystemData& r) { r.settings.message_speed = d.settings.message_speed; }},
        {"flags cut short", cut(1064 + 8), true,
         [&](SystemData& r) {
             settings_only(r);
             // Cutting at 1064 + 8 leaves two whole flags. Flag 1 is zero in rich_data, so only
             // flag 0 differs from the defaults.
             r.persistent_flags[0] = -1;
         }},
        {"read_map count cut", cut(read_map_at + 2), true, with_flags},
        {"read_map count beyond the data", put32(read_map_at, 0x7FFFFFFF), true,
         [&](SystemData& r) {
             // After the count, 9119 − 9068 = 51 bytes remain, giving 6 whole pairs: the two real
             // ones plus four made from seen_pictures and ending bytes. The 3 leftover bytes are
             // dropped, and ending_seen stays at its default.
             with_flags(r);
             // Every 8 bytes left become a pair; nothing after the list is read.
             const size_t pairs = (good.size() - read_map_at - 4) / 8;
             Bytes rest(good.begin() + read_map_at + 4, good.end());
             for (size_t i = 0; i < pairs; ++i)
                 r.read_map.emplace_back(le32(rest, 8 * i), le32(rest, 8 * i + 4));
         }},
        {"seen_pictures count beyond the data", put32(pictures_at, 0xFFFFFFFF), true,
         [&](SystemData& r) {
             // After the two entries only the ending byte remains. It is too short to be a third
             // entry, and since it is consumed as a failed entry, ending_seen keeps its default.
             with_flags(r);
             r.read_map = d.read_map;
             r.seen_pictures =
                 d.seen_pictures;  // the two whole entries; the ending byte is no third
         }},
        {"name length beyond the data", put32(pictures_at + 4, 0xFFFFFFF0), true,
         [&](SystemData& r) {
             // The first name length exceeds the bytes left, so no entry is kept and seen_pictures
             // stays empty.
             with_flags(r);
             r.read_map = d.read_map;
         }},
        {"second entry cut", cut(good.size() - 3), true,
         [&](SystemData& r) {
             // The last 3 bytes are the ending byte, the "x" and the top byte of the second
             // entry's last length, so only the first entry is whole.
             with_flags(r);
             r.read_map = d.read_map;
             r.seen_pictures = {d.seen_pictures[0]};
         }},
        {"ending byte missing", cut(good.size() - 1), true,
         [&](SystemData& r) {
             with_flags(r);
             r.read_map = d.read_map;
             r.seen_pictures = d.seen_pictures;
         }},
        {"bytes after the last field", [](Bytes& b) { b.insert(b.end(), 100, 0xCC); }, true,
         [&](SystemData& r) { r = d; }},
    };
    for (const auto& c : cases) {
        Bytes file = good;
        c.damage(file);
        // Starting from rich_data proves that a rejected or partial parse resets every field it
        // does not read.
        SystemData read = rich_data();
        EXPECT_EQ(parse_system_data(file, kSystem, read), c.valid) << c.name;
        SystemData expected;
        expected.settings = default_settings(kSystem);
        if (c.expect) c.expect(expected);
        // Every case, rejected ones included, expects sound_on to be 1.
        expected.settings.sound_on = 1;
        EXPECT_EQ(read, expected) << c.name;
    }
}

// The count of 4 needs every hook to contribute, and restore_mixer_volumes counts only when it
// receives kSystem. final_save changes d itself, clearing windowed, and the reloaded file must
// equal that changed d. A path inside a folder that does not exist makes it return false.
TEST(SystemData, FinalSaveUsesTheExitVariant) {
    TempDir dir;
    const std::string path = dir.file(kSystemDataFileName);
    SystemData d = rich_data();
    d.settings.keep_window_mode = 1;
    int hooks_run = 0;
    SettingsExitHooks hooks;
    hooks.stop_silent_buffer = [&] { ++hooks_run; };
    hooks.restore_mixer_volumes = [&](const MixerVolumes& v) { hooks_run += v == kSystem; };
    hooks.destroy_menu = [&] { ++hooks_run; };
    hooks.close_music_player = [&] { ++hooks_run; };
    ASSERT_TRUE(final_save(path, d, 0, kSystem, hooks));
    EXPECT_EQ(hooks_run, 4);
    EXPECT_EQ(d.settings.windowed, 0);
    SystemData read;
    EXPECT_TRUE(load_system_data(path, kSystem, read));
    EXPECT_EQ(read, d);
    EXPECT_FALSE(final_save(dir.file("missing/sys_.dat"), d, 0, kSystem, {}));
}

}  // namespace
}  // namespace lv::persist
