// The animation archive reader and player against archives made by the authoring writer:
// every field read back, lookups by name and number, drawing a frame, and damaged
// archives that must fail with a reason and never read outside the data.
#include "graphics/anime_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "authoring/anime_archive_writer.h"
#include "graphics/animation_player.h"
#include "graphics/picture.h"
#include "graphics/surface.h"
#include "persist/byte_writer.h"
#include "support/game_folder.h"

namespace lv::graphics {
namespace {

using authoring::AnimeEntry;
using authoring::AnimeFrame;
using authoring::AnimePart;

// Every pixel is opaque. The seed goes into each of the three colour bytes, and the index adds
// 0x0305 per step, so parts and positions differ. With seed 1, pixel 0 is 0xFF010101 and pixel 1
// is 0xFF010406. There is one pixel per cell of rect.width() by rect.height().
AnimePart make_part(PixelRect rect, uint32_t seed, std::vector<AnimeFrame> frames,
                    uint32_t format_id) {
    AnimePart p;
    p.rect = rect;
    for (int i = 0; i < rect.width() * rect.height(); ++i)
        p.pixels.push_back(0xFF000000u | (seed * 0x00010101u + static_cast<uint32_t>(i) * 0x0305u));
    p.frames = std::move(frames);
    p.format_id = format_id;
    return p;
}

// Format 0 with one colour, so drawn pixels can be compared with a single value.
AnimePart solid_part(PixelRect rect, uint32_t colour, std::vector<AnimeFrame> frames) {
    AnimePart p;
    p.rect = rect;
    p.pixels.assign(static_cast<size_t>(rect.width()) * rect.height(), colour);
    p.frames = std::move(frames);
    p.format_id = 0;
    return p;
}

// Three animations; the first two names both begin with "LOGO".
std::vector<AnimeEntry> sample_entries() {
    // The first entry sets every optional field: nonzero words, reserved words, a second list and
    // a closing frame time of 0. Its frames include negative positions and opacities 128 and 0.
    // Part 0 uses format 1, which the damage test treats as its zlib block.
    AnimeEntry longer;
    longer.name = "LOGO_LONG";
    longer.word0 = 7;
    longer.word1 = 0xFFFFFFFF;
    longer.reserved[0] = 11;
    longer.reserved[1] = 12;
    longer.frame_times = {5, 10, 0};
    longer.second_list = {1, 2};
    longer.parts.push_back(
        make_part({0, 0, 3, 2}, 1, {{0, 1, 0, 0, 255}, {3, 1, 4, 5, 128}, {9, 0, -3, -4, 0}}, 1));
    longer.parts.push_back(
        make_part({10, 20, 12, 21}, 2, {{0, 0, 1, 1, 255}, {0, 1, 2, 2, 255}, {0, 1, 3, 3, 1}}, 0));
    // A rectangle with negative coordinates, only the third list, and container format 2.
    AnimeEntry logo;
    logo.name = "LOGO";
    logo.frame_times = {100};
    logo.third_list = {42, 43};
    logo.parts.push_back(make_part({-5, -6, -1, -2}, 3, {{0, 1, -5, -6, 200}}, 2));
    // A Shift-JIS name, so prefix lookups are tried on multibyte bytes.
    AnimeEntry ending;
    ending.name = "\x83\x47\x83\x93\x83\x66\x83\x42\x83\x93\x83\x4f";  // "エンディング"
    ending.frame_times = {8, 8};
    ending.parts.push_back(make_part({0, 0, 1, 1}, 4, {{0, 1, 0, 0, 255}, {0, 1, 1, 1, 255}}, 1));
    return {longer, logo, ending};
}

// EXPECT rather than ASSERT: a failed build is reported, and the test goes on with whatever `d`
// holds.
std::vector<uint8_t> build(const std::vector<AnimeEntry>& entries) {
    std::vector<uint8_t> d;
    std::string error;
    EXPECT_TRUE(authoring::build_anime_archive(entries, d, error)) << error;
    return d;
}

// Each test gets its own temporary folder, removed with everything in it after the test.
class AnimeArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = test::make_temp_dir("lv-anime"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Writing again under the same name replaces the earlier archive.
    std::string write(const std::vector<uint8_t>& bytes, const std::string& name = "a.pcd") {
        const std::string path = dir_ + "/" + name;
        test::write_file(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    std::string dir_;
};

TEST_F(AnimeArchiveTest, ReadsEveryFieldTheWriterWrote) {
    const std::vector<AnimeEntry> entries = sample_entries();
    const std::vector<uint8_t> bytes = build(entries);

    AnimeArchive archive;
    ASSERT_TRUE(archive.open(write(bytes))) << archive.error_text();
    ASSERT_EQ(archive.entry_count(), entries.size());
    // The writer's layout: the headers one after the other behind the offset table, each
    // animation's part table behind the previous one's last block, its blocks behind it.
    std::vector<uint32_t> header_offsets;
    // The offset table starts at byte 14, behind the magic (which ends at byte 9) and the count at
    // byte 10. For three animations the first header is at 14 + 12 = 26.
    uint32_t at = 14 + 4 * static_cast<uint32_t>(entries.size());
    for (const AnimeEntry& e : entries) {
        header_offsets.push_back(at);
        // A header is a 4-byte name length, the name, 28 bytes of fixed words, 12 bytes of list
        // counts and 4 bytes per list entry. For LOGO_LONG that is 4 + 9 + 28 + 12 + 4 * 5 = 73,
        // so LOGO's header is at 99.
        at += static_cast<uint32_t>(
            4 + e.name.size() + 28 + 12 +
            4 * (e.frame_times.size() + e.second_list.size() + e.third_list.size()));
    }
    EXPECT_EQ(archive.offsets(), header_offsets);
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("animation " + std::to_string(i));
        const AnimeEntry& want = entries[i];
        const AnimeHeader& h = archive.entries()[i];
        EXPECT_EQ(h.name, want.name);
        EXPECT_EQ(h.word0, want.word0);
        EXPECT_EQ(h.word1, want.word1);
        EXPECT_EQ(h.part_count, want.parts.size());
        // On the first pass `at` is just past the last header, which is where the first part table
        // must begin.
        EXPECT_EQ(h.parts_offset, at) << "behind what came before";
        // Each table row is 20 bytes plus 20 per frame. LOGO_LONG has 2 parts and 3 frames, so 2 *
        // (20 + 60) = 160 bytes before its first block.
        at = h.parts_offset + h.part_count * (20 + 20 * h.frame_count);
        EXPECT_EQ(h.frame_count, want.frame_times.size());
        EXPECT_EQ(h.reserved[0], want.reserved[0]);
        EXPECT_EQ(h.reserved[1], want.reserved[1]);
        EXPECT_EQ(h.frame_times, want.frame_times);
        EXPECT_EQ(h.second_list, want.second_list);
        EXPECT_EQ(h.third_list, want.third_list);
        for (size_t p = 0; p < want.parts.size(); ++p) {
            SCOPED_TRACE("part " + std::to_string(p));
            AnimePartRecord record;
            ASSERT_TRUE(archive.read_part_record(static_cast<int>(i), static_cast<int>(p), record))
                << archive.error_text();
            EXPECT_EQ(record.block_offset, at);
            // Each block is its 4-byte length followed by that many bytes, and the next block
            // follows directly.
            at = record.block_offset + 4 + record.block_length;
            Picture picture;
            std::vector<AnimeFrameEntry> frames;
            ASSERT_TRUE(
                archive.load_part(static_cast<int>(i), static_cast<int>(p), picture, frames))
                << archive.error_text();
            const AnimePart& part = want.parts[p];
            EXPECT_EQ(picture.rect(), part.rect);
            EXPECT_EQ(record.rect, part.rect);
            // The picture takes its words from the animation's header, not from the part.
            EXPECT_EQ(picture.word0, want.word0);
            EXPECT_EQ(picture.word1, want.word1);
            // The size is asserted first so the std::equal below cannot read past the picture's
            // pixels.
            ASSERT_EQ(picture.byte_size(), part.pixels.size() * 4);
            EXPECT_TRUE(std::equal(part.pixels.begin(), part.pixels.end(), picture.pixels()));
            // Frames from load_part must match the ones read with the bare part record.
            EXPECT_EQ(frames, record.frames);
            ASSERT_EQ(frames.size(), part.frames.size());
            for (size_t k = 0; k < frames.size(); ++k) {
                const AnimeFrame& f = part.frames[k];
                EXPECT_EQ(frames[k], (AnimeFrameEntry{f.reserved, f.visible, f.x, f.y, f.alpha}))
                    << "frame " << k;
            }
        }
    }
    // The chain of tables and blocks must cover the file exactly, with no gap and no trailing
    // bytes.
    EXPECT_EQ(at, bytes.size()) << "the last block ends the file";
    // Indices outside the archive or the animation's parts.
    AnimePartRecord record;
    // Index 3 is past the three animations; LOGO at index 1 has only part 0.
    EXPECT_FALSE(archive.read_part_record(3, 0, record));
    EXPECT_FALSE(archive.read_part_record(1, 1, record));
    Picture picture;
    std::vector<AnimeFrameEntry> frames;
    EXPECT_FALSE(archive.load_part(3, 0, picture, frames));
    EXPECT_FALSE(archive.load_part(-1, 0, picture, frames));
    EXPECT_FALSE(archive.load_part(1, 1, picture, frames));
    // None of the failed loads fills the picture.
    EXPECT_FALSE(picture.loaded());
}

TEST_F(AnimeArchiveTest, FindsByNamePrefixAndByNumber) {
    AnimeArchive archive;
    ASSERT_TRUE(archive.open(write(build(sample_entries()))));
    // A stored name that merely begins with the asked one matches; the first one wins.
    EXPECT_EQ(archive.find("LOGO"), 0);
    EXPECT_EQ(archive.find("LOGO_L"), 0);
    EXPECT_EQ(archive.find("\x83\x47\x83\x93"), 2);  // "エン"
    // An asked name longer than any stored one fails, and an empty name never matches.
    EXPECT_EQ(archive.find("LOGOS"), -1);
    EXPECT_EQ(archive.find(""), -1);
    // get maps a 1-based number to an index; with three animations only 1 to 3 are valid.
    EXPECT_EQ(archive.get(1), 0);
    EXPECT_EQ(archive.get(3), 2);
    EXPECT_EQ(archive.get(0), -1);
    EXPECT_EQ(archive.get(4), -1);
    EXPECT_EQ(archive.get(-1), -1);

    // A failed open empties the archive: every later lookup fails.
    EXPECT_FALSE(archive.open(dir_ + "/missing.pcd"));
    EXPECT_EQ(archive.entry_count(), 0u);
    EXPECT_EQ(archive.find("LOGO"), -1);
    EXPECT_EQ(archive.get(1), -1);
}

// A 4x3 target and a two-part animation whose frames exercise visibility, position,
// opacity and drawing order.
TEST_F(AnimeArchiveTest, DrawsFramesWithVisibilityPositionOpacityAndOrder) {
    // Colours are 0xAARRGGBB, as the expected value built below shows.
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
    AnimeEntry e;
    e.name = "T";
    // draw_frame returns these times, one per frame.
    e.frame_times = {3, 25, 7, 0};
    e.parts.push_back(solid_part({0, 0, 2, 1}, red,
                                 {{0, 1, 0, 0, 255},
                                  {0, 0, 0, 0, 255},  // hidden despite alpha 255
                                  {0, 1, 1, 1, 128},  // faded
                                  {0, 1, 0, 0, 255}}));
    e.parts.push_back(solid_part({0, 0, 1, 1}, blue,
                                 {{0, 1, 1, 0, 255},  // over the red part
                                  {0, 1, 3, 2, 255},
                                  {0, 1, 0, 0, 0},  // alpha 0: not drawn
                                  {0, 1, 0, 0, 255}}));
    AnimeArchive archive;
    ASSERT_TRUE(archive.open(write(build({e}))));
    AnimationPlayer player;
    // Number 1 is the first animation, index 0.
    ASSERT_TRUE(player.load_numbered(archive, 1));
    EXPECT_EQ(player.index(), 0);
    EXPECT_EQ(player.part_count(), 2u);
    EXPECT_EQ(player.frame_count(), 4u);

    const uint32_t grey = 0xFF404040u;
    Surface s(4, 3);
    // Refilling before each frame keeps the previous frame's pixels from being mistaken for new
    // ones.
    auto fresh = [&] { s.fill(0x40, 0x40, 0x40, 0xFF); };

    fresh();
    EXPECT_EQ(player.draw_frame(s, 0), 3u);
    EXPECT_EQ(s.at(0, 0), red);
    // Red starts at (0, 0), and blue, drawn later at (1, 0), covers red there.
    EXPECT_EQ(s.at(1, 0), blue) << "later parts go over earlier ones";
    EXPECT_EQ(s.at(2, 0), grey);

    fresh();
    EXPECT_EQ(player.draw_frame(s, 1), 25u);
    EXPECT_EQ(s.at(0, 0), grey) << "visible 0 hides the part";
    // (3, 2) is the bottom-right pixel of the 4x3 surface.
    EXPECT_EQ(s.at(3, 2), blue);

    fresh();
    EXPECT_EQ(player.draw_frame(s, 2), 7u);
    // Opacity 128 of opaque red over grey: (0x40 * 127 + 0xFF * 128) >> 8 and 0x40 * 127 >> 8.
    const uint32_t r = (0x40 * 127 + 0xFF * 128) >> 8, g = (0x40 * 127) >> 8;
    // Worked: r = (8128 + 32640) >> 8 = 159 = 0x9F and g = 8128 >> 8 = 31 = 0x1F, so the pixel is
    // 0xFF9F1F1F.
    EXPECT_EQ(s.at(1, 1), 0xFF000000u | r << 16 | g << 8 | g);
    // Red has moved to (1, 1), and blue at (0, 0) has opacity 0, so the corner stays grey.
    EXPECT_EQ(s.at(0, 0), grey) << "alpha 0 draws nothing";

    // A frame time of 0 is what ends playback; past the last frame nothing is drawn.
    fresh();
    // Frame 3 still draws, but its time of 0 is what is returned.
    EXPECT_EQ(player.draw_frame(s, 3), 0u);
    fresh();
    EXPECT_EQ(player.draw_frame(s, 4), 0u);
    EXPECT_EQ(s.at(0, 0), grey);
    EXPECT_EQ(s.at(1, 0), grey);

    // clear drops the loaded animation, so drawing returns 0.
    player.clear();
    EXPECT_EQ(player.part_count(), 0u);
    EXPECT_EQ(player.draw_frame(s, 0), 0u);
}

TEST_F(AnimeArchiveTest, LoadsByNameAndAFailedLookupLeavesNothingToPlay) {
    AnimeArchive archive;
    ASSERT_TRUE(archive.open(write(build(sample_entries()))));
    AnimationPlayer player;
    // The prefix "LOGO" resolves to the first match, LOGO_LONG at index 0.
    ASSERT_TRUE(player.load_named(archive, "LOGO"));
    EXPECT_EQ(player.index(), 0);
    EXPECT_EQ(player.header().name, "LOGO_LONG");
    EXPECT_EQ(player.part_count(), 2u);
    Surface s(16, 16);
    EXPECT_EQ(player.draw_frame(s, 0), 5u);

    // A failed lookup resets the index to -1 and discards the parts loaded before.
    EXPECT_FALSE(player.load_named(archive, "NONE"));
    EXPECT_EQ(player.index(), -1);
    EXPECT_EQ(player.draw_frame(s, 0), 0u) << "no frames of the earlier animation remain";
    // Number 4 is past the three animations.
    EXPECT_FALSE(player.load_numbered(archive, 4));
    EXPECT_EQ(player.draw_frame(s, 0), 0u);
}

// Little-endian store into a copy of the archive.
void put32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    ASSERT_LE(at + 4, d.size());
    persist::store_u32(d.data() + at, v);
}

TEST_F(AnimeArchiveTest, DamagedTablesRefuseTheOpen) {
    const std::vector<uint8_t> good = build(sample_entries());
    // Worked: header0 = 26, words0 = 26 + 4 + 9 = 39 and times0 = 39 + 28 = 67. The fixed words
    // are word0, word1, the part count (+8), the table offset (+12), the frame count (+16) and two
    // reserved words.
    const size_t header0 = 14 + 4 * 3;      // first header: name length, then "LOGO_LONG"
    const size_t words0 = header0 + 4 + 9;  // word0 of the first header
    const size_t times0 = words0 + 28;      // frame time count of the first header
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* reason;  // part of the error text
    };
    // Each case spoils a fresh copy of the good archive and names a piece of the expected error
    // text. The frame time count 0x40000000 times 4 bytes is 2^32, which wraps to 0 in 32 bits, so
    // the check must not use a 32-bit product.
    const Case cases[] = {
        {"wrong magic", [](auto& d) { d[9] = 'X'; }, "ANIMEIMAGE"},
        {"no animations", [](auto& d) { put32(d, 10, 0); }, "no animations"},
        {"count beyond the file", [](auto& d) { put32(d, 10, 0x10000000); }, "does not fit"},
        {"name longer than the file", [&](auto& d) { put32(d, header0, 0xFFFFFFF0u); }, "name"},
        {"frame time count beyond the file", [&](auto& d) { put32(d, times0, 0x40000000); },
         "frame times"},
        {"part table beyond the file",
         [&](auto& d) { put32(d, words0 + 12, static_cast<uint32_t>(d.size())); }, "part table"},
        {"part and frame counts near 2^32",
         [&](auto& d) {
             // Worked: 20 + 20 * 0xFFFFFFFF wraps to 0 in 32 bits, so a 32-bit table size would be
             // 0 for any part count; the open must still refuse it.
             put32(d, words0 + 8, 0xFFFFFFFFu);
             put32(d, words0 + 16, 0xFFFFFFFFu);
         },
         "part table"},
        {"more frames than frame times", [&](auto& d) { put32(d, words0 + 16, 4); }, "frame times"},
        {"too short for the magic", [](auto& d) { d.resize(8); }, "too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> d = good;
        c.spoil(d);
        AnimeArchive archive;
        // A refused open leaves no animations, and a player then cannot load any.
        EXPECT_FALSE(archive.open(write(d)));
        EXPECT_NE(archive.error_text().find(c.reason), std::string::npos) << archive.error_text();
        EXPECT_EQ(archive.entry_count(), 0u);
        AnimationPlayer player;
        EXPECT_FALSE(player.load_numbered(archive, 1));
    }
}

TEST_F(AnimeArchiveTest, DamagedPartsFailTheirLoadWithAReportedReason) {
    const std::vector<uint8_t> good = build(sample_entries());
    AnimeArchive intact;
    // The intact archive gives the table and block positions that the cases below spoil.
    AnimePartRecord part0;  // zlib
    ASSERT_TRUE(intact.open(write(good, "good.pcd"))) << intact.error_text();
    ASSERT_TRUE(intact.read_part_record(0, 0, part0)) << intact.error_text();
    const size_t table0 = intact.entries()[0].parts_offset;
    const size_t block0 = part0.block_offset;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* reason;
    };
    // A block starts with its length (+0), then its format (+4) and its decoded size (+8). The
    // table row has the rectangle at +8 and +12 and the block offset at +16. An offset 2 bytes
    // before the end leaves no room for the 4-byte length.
    const Case cases[] = {
        {"block offset beyond the file",
         [&](auto& d) { put32(d, table0 + 16, static_cast<uint32_t>(d.size() - 2)); },
         "outside the file"},
        {"block length past the end",
         [&](auto& d) { put32(d, block0, static_cast<uint32_t>(d.size())); }, "past the end"},
        {"decoded size other than the rectangle's", [&](auto& d) { put32(d, block0 + 8, 28); },
         "not specified compression error"},
        {"unknown container format", [&](auto& d) { put32(d, block0 + 4, 9); },
         "invalid format_id"},
        {"corrupt zlib stream",
         [&](auto& d) {
             // The block's first 32 bytes after the length are left alone, so only the compressed
             // stream itself is spoiled.
             for (size_t k = block0 + 4 + 32; k < block0 + 4 + part0.block_length; ++k)
                 d[k] ^= 0x5A;
         },
         "error"},
        {"inverted rectangle", [&](auto& d) { put32(d, table0 + 8, 0xFFFFFFF0u); }, "rectangle"},
        {"huge rectangle",
         [&](auto& d) {
             put32(d, table0 + 8, 1 << 20);
             put32(d, table0 + 12, 1 << 20);
         },
         "rectangle"},
        {"coordinate out of range", [&](auto& d) { put32(d, table0 + 8, 0x7FFFFFFF); },
         "rectangle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> d = good;
        c.spoil(d);
        AnimeArchive archive;
        // All damage here is inside part data, which is read only at load time, so the open still
        // succeeds.
        ASSERT_TRUE(archive.open(write(d))) << archive.error_text();
        std::vector<std::string> reported;
        // Each failed load must call the reporter exactly once, with the same text as error_text.
        archive.set_error_reporter([&](const std::string& t) { reported.push_back(t); });
        AnimationPlayer player;
        EXPECT_FALSE(player.load_numbered(archive, 1));
        EXPECT_NE(archive.error_text().find(c.reason), std::string::npos) << archive.error_text();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], archive.error_text());
        Surface s(8, 8);
        EXPECT_EQ(player.draw_frame(s, 0), 0u);
        // The other animations are untouched by the damage.
        EXPECT_TRUE(player.load_numbered(archive, 3)) << archive.error_text();
    }
}

// The archive is cut to each length from 0 to one byte short of the whole. The open or at least
// one of the three loads must fail, and the loop stops at the first failure.
TEST_F(AnimeArchiveTest, EveryCutOfTheFileFailsCleanly) {
    const std::vector<uint8_t> good = build(sample_entries());
    // The last block ends the file: any shorter file loses something an animation needs.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<uint8_t> d(good.begin(), good.begin() + static_cast<long>(cut));
        AnimeArchive archive;
        bool all_loaded = archive.open(write(d));
        for (int64_t n = 1; all_loaded && n <= 3; ++n) {
            AnimationPlayer player;
            all_loaded = player.load_numbered(archive, n);
        }
        EXPECT_FALSE(all_loaded) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace lv::graphics
