// The animation archive writer, read back field by field against the file layout (the
// engine's reader is tested against it in tests/anime), the key shorthand, the manifest
// packer read back with the engine's reader, and `lvtool list`.
#include "authoring/anime_archive_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "authoring/anime_archive_packer.h"
#include "authoring/anime_frame_keys.h"
#include "graphics/anime_archive.h"
#include "graphics/picture.h"
#include "graphics/png_io.h"
#include "persist/byte_reader.h"
#include "persist/compression.h"
#include "support/game_folder.h"

namespace lv::authoring {
namespace {

// Any read past the end fails the test and yields 0 instead of touching memory, so a short archive
// shows up as field mismatches rather than a crash.
uint32_t u32(const std::vector<uint8_t>& d, size_t at) {
    EXPECT_LE(at + 4, d.size());
    if (at + 4 > d.size()) return 0;
    return persist::load_u32(d.data() + at);
}

// Gives every pixel a distinct value from the seed and its index, so a block decoded from the
// wrong place cannot match by chance. For example, seed 1 gives 0x01010101 at index 0 and
// 0x01040608 at index 1.
AnimePart make_part(graphics::PixelRect rect, uint32_t seed, std::vector<AnimeFrame> frames,
                    uint32_t format_id) {
    AnimePart p;
    p.rect = rect;
    for (int i = 0; i < rect.width() * rect.height(); ++i)
        p.pixels.push_back(seed * 0x01010101u + static_cast<uint32_t>(i) * 0x00030507u);
    p.frames = std::move(frames);
    p.format_id = format_id;
    return p;
}

// Each part carries as many frames as its animation has frame times: three for LOGO and one for
// the second animation. This count is what RefusesInconsistentInput breaks. Between them the
// entries cover an all-ones word, an empty list, a hidden frame with nonzero reserved and negative
// position, negative rectangle coordinates, a non-ASCII name given as raw bytes, and container
// formats 0, 1 and 2.
std::vector<AnimeEntry> two_animations() {
    AnimeEntry logo;
    logo.name = "LOGO";
    logo.word0 = 7;
    logo.word1 = 0xFFFFFFFF;
    logo.reserved[0] = 11;
    logo.reserved[1] = 12;
    logo.frame_times = {5, 10, 0};
    logo.second_list = {1, 2};
    logo.third_list = {};
    logo.parts.push_back(
        make_part({0, 0, 3, 2}, 1, {{0, 1, 0, 0, 255}, {0, 1, 4, 5, 128}, {9, 0, -3, -4, 0}}, 1));
    logo.parts.push_back(
        make_part({10, 20, 12, 21}, 2, {{0, 0, 1, 1, 255}, {0, 1, 2, 2, 255}, {0, 1, 3, 3, 1}}, 0));
    AnimeEntry second;
    second.name = "\x83\x47\x83\x93\x83\x66\x83\x42\x83\x93\x83\x4f";  // "エンディング"
    second.frame_times = {100};
    second.third_list = {42};
    second.parts.push_back(make_part({-5, -6, -1, -2}, 3, {{0, 1, -5, -6, 200}}, 2));
    return {logo, second};
}

// The layout read here starts with the 10-byte magic and the animation count at 10. A table of one
// offset per animation begins at 14. Each header holds a length-prefixed name, seven words (word0,
// word1, part count, part table offset, frame count, two reserved) and three count-prefixed word
// lists.
TEST(AnimeArchiveWriter, WritesEveryFieldWhereTheLayoutPutsIt) {
    const std::vector<AnimeEntry> entries = two_animations();
    std::vector<uint8_t> d;
    std::string error;
    ASSERT_TRUE(build_anime_archive(entries, d, error)) << error;

    ASSERT_GE(d.size(), 14u);
    EXPECT_EQ(std::string(d.begin(), d.begin() + 10), "ANIMEIMAGE");
    ASSERT_EQ(u32(d, 10), 2u);
    // Headers follow the offset table and each other with no gap. For example, LOGO's header takes
    // 8 bytes of name, 28 of words and 16, 12 and 4 bytes of lists, 68 in all, so the second
    // offset must be 22 + 68 = 90.
    size_t at = 14 + 4 * 2;
    for (size_t i = 0; i < entries.size(); ++i) {
        const AnimeEntry& e = entries[i];
        SCOPED_TRACE("animation " + std::to_string(i));
        EXPECT_EQ(u32(d, 14 + 4 * i), at) << "offset table points at the header";
        ASSERT_EQ(u32(d, at), e.name.size());
        EXPECT_EQ(std::string(d.begin() + at + 4, d.begin() + at + 4 + e.name.size()), e.name);
        at += 4 + e.name.size();
        EXPECT_EQ(u32(d, at), e.word0);
        EXPECT_EQ(u32(d, at + 4), e.word1);
        EXPECT_EQ(u32(d, at + 8), e.parts.size());
        const uint32_t parts_offset = u32(d, at + 12);
        EXPECT_EQ(u32(d, at + 16), e.frame_times.size());
        EXPECT_EQ(u32(d, at + 20), e.reserved[0]);
        EXPECT_EQ(u32(d, at + 24), e.reserved[1]);
        at += 28;
        for (const std::vector<uint32_t>* list : {&e.frame_times, &e.second_list, &e.third_list}) {
            ASSERT_EQ(u32(d, at), list->size());
            for (size_t k = 0; k < list->size(); ++k) EXPECT_EQ(u32(d, at + 4 + 4 * k), (*list)[k]);
            at += 4 + 4 * list->size();
        }
        // The part table and the blocks it points at.
        size_t p_at = parts_offset;
        for (size_t p = 0; p < e.parts.size(); ++p) {
            SCOPED_TRACE("part " + std::to_string(p));
            const AnimePart& part = e.parts[p];
            EXPECT_EQ(static_cast<int32_t>(u32(d, p_at)), part.rect.left);
            EXPECT_EQ(static_cast<int32_t>(u32(d, p_at + 4)), part.rect.top);
            EXPECT_EQ(static_cast<int32_t>(u32(d, p_at + 8)), part.rect.right);
            EXPECT_EQ(static_cast<int32_t>(u32(d, p_at + 12)), part.rect.bottom);
            const uint32_t block = u32(d, p_at + 16);
            p_at += 20;
            for (const AnimeFrame& f : part.frames) {
                EXPECT_EQ(u32(d, p_at), f.reserved);
                EXPECT_EQ(u32(d, p_at + 4), f.visible);
                EXPECT_EQ(static_cast<int32_t>(u32(d, p_at + 8)), f.x);
                EXPECT_EQ(static_cast<int32_t>(u32(d, p_at + 12)), f.y);
                EXPECT_EQ(u32(d, p_at + 16), f.alpha);
                p_at += 20;
            }
            const uint32_t n = u32(d, block);
            // Checked before building the span, so a bad length fails here instead of reading
            // outside the buffer.
            ASSERT_LE(size_t{block} + 4 + n, d.size());
            std::vector<uint8_t> pixels;
            compression::uncompress(std::span<const uint8_t>(d.data() + block + 4, n), pixels);
            // The container's first word is its format id; format 3 is written with id 0, as the
            // container writer test also expects.
            EXPECT_EQ(u32(d, block + 4), part.format_id == 3 ? 0 : part.format_id)
                << "container format";
            // Four bytes per 32-bit pixel.
            ASSERT_EQ(pixels.size(), part.pixels.size() * 4);
            EXPECT_EQ(std::memcmp(pixels.data(), part.pixels.data(), pixels.size()), 0);
        }
    }
}

// Each case spoils one field of a fresh copy. A refusal must both fill `error` and leave `out`
// exactly as it was, so the writer may not write partial output before it finds the fault.
TEST(AnimeArchiveWriter, RefusesInconsistentInput) {
    struct Case {
        const char* what;
        void (*spoil)(std::vector<AnimeEntry>&);
    };
    const Case cases[] = {
        {"no animation", [](std::vector<AnimeEntry>& e) { e.clear(); }},
        {"pixels short of the rectangle",
         [](std::vector<AnimeEntry>& e) { e[0].parts[0].pixels.pop_back(); }},
        {"a frame missing", [](std::vector<AnimeEntry>& e) { e[0].parts[1].frames.pop_back(); }},
        {"a frame too many",
         [](std::vector<AnimeEntry>& e) { e[1].parts[0].frames.push_back({}); }},
        {"unknown container format",
         [](std::vector<AnimeEntry>& e) { e[0].parts[0].format_id = 9; }},
    };
    for (const Case& c : cases) {
        std::vector<AnimeEntry> entries = two_animations();
        c.spoil(entries);
        std::vector<uint8_t> out{1, 2, 3};
        std::string error;
        EXPECT_FALSE(build_anime_archive(entries, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3})) << c.what << ": output untouched";
    }
}

TEST(AnimeArchiveWriter, KeysInterpolateAndHold) {
    // Keys read as frame, x, y, alpha, visible. There are 10 frames in all: frames before frame 2
    // take the first key and frames after frame 8 hold the last one.
    const AnimeKey keys[] = {{2, 0, 10, 0, true}, {6, 40, 10, 200, true}, {8, 40, 0, 255, false}};
    const std::vector<AnimeFrame> f = frames_from_keys(keys, 10);
    ASSERT_EQ(f.size(), 10u);
    struct Row {
        int frame, visible, x, y, alpha;
    };
    // Frame 3 lies a quarter of the way from key 2 to key 6, so x is 0 + 40/4 = 10 and alpha is
    // 200/4 = 50. Frame 7 lies halfway from key 6 to key 8, so y is 5 and alpha is 227.5, expected
    // as 228. It keeps visibility 1 until the hiding key itself.
    const Row rows[] = {
        {0, 1, 0, 10, 0},    // before the first key: the first key holds
        {2, 1, 0, 10, 0},    // the key itself
        {3, 1, 10, 10, 50},  // a quarter of the way
        {4, 1, 20, 10, 100}, {6, 1, 40, 10, 200},
        {7, 1, 40, 5, 228},  {8, 0, 40, 0, 255},  // the last key hides the part
        {9, 0, 40, 0, 255},
    };
    for (const Row& r : rows) {
        const AnimeFrame& got = f[static_cast<size_t>(r.frame)];
        EXPECT_EQ(got.x, r.x) << "frame " << r.frame;
        EXPECT_EQ(got.y, r.y) << "frame " << r.frame;
        EXPECT_EQ(got.alpha, static_cast<uint32_t>(r.alpha)) << "frame " << r.frame;
        // Visibility before the first key is left unchecked.
        if (r.frame >= 2) {
            EXPECT_EQ(got.visible, static_cast<uint32_t>(r.visible)) << "frame " << r.frame;
        }
    }
}

// Frame rows read as visible, x, y, alpha. A 2-by-2 PNG at left 5, top 6 gives the rectangle 5, 6,
// 7, 8. In the keyed part, key 0 gives no x or y, yet frame 1 is x 110, halfway to 120, so an
// unset key position takes the part's left and top, and alpha 0 to 255 halves to 128.
TEST(AnimeArchiveWriter, PacksAManifestWithFramesAndKeys) {
    const std::string dir = test::make_temp_dir("lv_anime");
    const uint32_t red[4] = {0xFFFF0000, 0xFFFF0000, 0x80FF0000, 0x00000000};
    ASSERT_TRUE(graphics::write_png(dir + "/a.png", red, 2, 2));
    ASSERT_TRUE(graphics::write_png(dir + "/b.png", red, 4, 1));
    test::write_file(dir + "/anime.toml", R"(
[[animation]]
name = "LOGO"
frame_times = [10, 10, 20]
compression = "bzip2"
[[animation.part]]
file = "a.png"
left = 5
top = 6
frames = [[1, 5, 6, 255], [1, 7, 6, 128], [0, 0, 0, 0]]
[[animation.part]]
file = "b.png"
left = 100
top = 50
keys = [{frame = 0, alpha = 0}, {frame = 2, x = 120, alpha = 255}]
[[animation]]
name = "ロゴ"
frame_times = [3]
[[animation.part]]
file = "a.png"
)");
    std::string error;
    ASSERT_TRUE(pack_anime_archive(dir + "/anime.toml", dir + "/out.pcd", error)) << error;
    graphics::AnimeArchive archive;
    ASSERT_TRUE(archive.open(dir + "/out.pcd")) << archive.error_text();
    ASSERT_EQ(archive.entry_count(), 2u);
    EXPECT_EQ(archive.entries()[0].frame_times, (std::vector<uint32_t>{10, 10, 20}));
    EXPECT_EQ(archive.entries()[1].name, "\x83\x8d\x83\x53");  // Shift-JIS "ロゴ"
    auto record = [&](int entry, int part) {
        graphics::AnimePartRecord r;
        EXPECT_TRUE(archive.read_part_record(entry, part, r)) << archive.error_text();
        return r;
    };
    using F = graphics::AnimeFrameEntry;
    const graphics::AnimePartRecord a = record(0, 0);
    EXPECT_EQ(a.rect, (graphics::PixelRect{5, 6, 7, 8}));
    ASSERT_EQ(a.frames.size(), 3u);
    EXPECT_EQ(a.frames[1], (F{0, 1, 7, 6, 128}));
    const graphics::AnimePartRecord b = record(0, 1);
    ASSERT_EQ(b.frames.size(), 3u);
    EXPECT_EQ(b.frames[1], (F{0, 1, 110, 50, 128}));  // halfway between the keys
    EXPECT_EQ(b.frames[2], (F{0, 1, 120, 50, 255}));
    const graphics::AnimePartRecord c = record(1, 0);
    ASSERT_EQ(c.frames.size(), 1u);
    // A part with neither frames nor keys gets one visible frame at 0, 0 with alpha 255 for its
    // one frame time.
    EXPECT_EQ(c.frames[0], (F{0, 1, 0, 0, 255}));
    const std::string bytes = test::read_file(dir + "/out.pcd");
    ASSERT_LT(a.block_offset + 4u, bytes.size());
    // compression "bzip2" gives container id 2, the id the container writer puts in its header.
    EXPECT_EQ(static_cast<uint8_t>(bytes[a.block_offset + 4]), 2) << "bzip2 container";
    graphics::Picture picture;
    std::vector<graphics::AnimeFrameEntry> frames;
    ASSERT_TRUE(archive.load_part(0, 0, picture, frames)) << archive.error_text();
    EXPECT_TRUE(std::equal(red, red + 4, picture.pixels())) << "the PNG's pixels";

    // Two frame times with only one frame row must be refused, and the message must name the count
    // found.
    test::write_file(dir + "/bad.toml", R"(
[[animation]]
name = "X"
frame_times = [1, 1]
[[animation.part]]
file = "a.png"
frames = [[1, 0, 0, 255]]
)");
    EXPECT_FALSE(pack_anime_archive(dir + "/bad.toml", dir + "/bad.pcd", error));
    EXPECT_NE(error.find("1 frames"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

// Runs `lvtool list` on `path`; the exit status and what it printed (both streams).
std::pair<int, std::string> lvtool_list(const std::string& path) {
    // LV_BIN_DIR comes from the build. Redirecting stderr into the pipe lets error text be checked
    // too.
    const std::string command = std::string(LV_BIN_DIR) + "/lvtool list " + path + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot run " + command};
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    // pclose returns the command's wait status, so the result is 0 only for a clean zero exit;
    // popen failure gives -1.
    return {::pclose(pipe), text};
}

TEST(AnimeArchiveWriter, LvtoolListsAnAnimationArchive) {
    const std::string dir = test::make_temp_dir("lv_anime_list");
    std::string error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(build_anime_archive(two_animations(), bytes, error)) << error;
    test::write_file(dir + "/a.pcd", std::string(bytes.begin(), bytes.end()));
    const auto [status, text] = lvtool_list(dir + "/a.pcd");
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("animation archive, 2 animations"), std::string::npos) << text;
    EXPECT_NE(text.find("LOGO"), std::string::npos) << text;
    EXPECT_NE(text.find("エンディング"), std::string::npos) << text;
    // Each part's rectangle and the frames it shows in (visible with alpha above 0).
    EXPECT_NE(text.find("part 0  rect 0, 0, 3, 2  block "), std::string::npos) << text;
    EXPECT_NE(text.find("part 1  rect 10, 20, 12, 21  block "), std::string::npos) << text;
    // LOGO's part 0 has visible frames with alpha 255 and 128 and a hidden third, so it shows in 2
    // frames. The next listed line must then be part 1.
    EXPECT_NE(text.find("shown in 2 frames\n         part 1"), std::string::npos) << text;

    // The last part's block ends the file: one byte less and that part cannot be listed.
    test::write_file(dir + "/cut.pcd", std::string(bytes.begin(), bytes.end() - 1));
    const auto [cut_status, cut_text] = lvtool_list(dir + "/cut.pcd");
    // The listing must fail with a nonzero exit, not print a partial list.
    EXPECT_NE(cut_status, 0) << cut_text;
    EXPECT_NE(cut_text.find("runs past the end"), std::string::npos) << cut_text;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lv::authoring
