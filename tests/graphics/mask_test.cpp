// Mask files and the masked transition steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "authoring/mask_writer.h"
#include "support/fixture_archives.h"
#include "graphics/transition_mask.h"
#include "scene/compositor.h"

namespace lv::graphics {
using namespace lv::scene;
namespace {

// Fixture that gives each mask test its own temporary folder.
class MaskTest : public ::testing::Test {
  protected:
    std::string dir = fixture::temp_dir("mask");
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the raw bytes to a file in the test folder and returns its path. The temporary
    // ofstream is destroyed at the end of its statement, so the file is closed before the path is
    // used.
    std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(MaskTest, LoadRules) {
    TransitionMask mask;
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    // build_mask_file wraps the six data bytes in the mask file header. Loading them gives a
    // buffer the test expects at 16 bytes of capacity.
    ASSERT_TRUE(mask.load(file("six.mst", authoring::build_mask_file(bytes))));
    EXPECT_EQ(std::vector<uint8_t>(mask.data(), mask.data() + mask.size()), bytes);
    EXPECT_EQ(mask.capacity(), 16u);

    // A missing file makes load return false, and the next check shows the previous six bytes
    // survive.
    EXPECT_FALSE(mask.load(dir + "/missing.mst"));
    EXPECT_EQ(mask.size(), 6u) << "a missing file keeps the mask";

    // A file shorter than its length field: the unread tail stays as it was.
    std::vector<uint8_t> cut = authoring::build_mask_file({9, 9, 9, 9, 9});
    // Dropping 3 bytes leaves only 2 of the 5 bytes the length field promises. The load still
    // succeeds and overwrites just those two bytes of the reused buffer, which gives 9, 9, 3, 4,
    // 5.
    cut.resize(cut.size() - 3);
    ASSERT_TRUE(mask.load(file("cut.mst", cut)));
    EXPECT_EQ(std::vector<uint8_t>(mask.data(), mask.data() + mask.size()),
              (std::vector<uint8_t>{9, 9, 3, 4, 5}));

    ASSERT_TRUE(mask.load(file("empty.mst", authoring::build_mask_file({}))));
    EXPECT_TRUE(mask.empty()) << "a length of 0 loads an empty mask";

    mask.assign({1, 2, 3});
    std::vector<uint8_t> wrong = authoring::build_mask_file({1});
    wrong[0] = 'X';
    // Unlike a missing file, a file with a bad signature clears the mask it was loaded into.
    EXPECT_FALSE(mask.load(file("wrong.mst", wrong)));
    EXPECT_TRUE(mask.empty()) << "a wrong signature empties the mask";

    mask.assign({1, 2, 3});
    std::vector<uint8_t> huge = authoring::build_mask_file({1});
    huge[15] = 0x7F;  // a length of about 2 GiB in a 21-byte file
    // A length field far larger than the file is refused: load returns false and the mask is
    // emptied, with no attempt to read that many bytes.
    EXPECT_FALSE(mask.load(file("huge.mst", huge)));
    EXPECT_TRUE(mask.empty());
}

// The canvas is 8x4, so the mask needs 32 bytes. The interface archive paths do not exist, yet the
// canvas size is still taken. A 31-byte mask is refused and leaves the compositor's mask empty.
TEST_F(MaskTest, CompositorRefusesAMaskShorterThanTheCanvas) {
    scene::Compositor c;
    c.load_interface(8, 4, dir + "/none.pcd", dir + "/none.pcd");
    EXPECT_FALSE(
        c.load_mask(file("short.mst", authoring::build_mask_file(std::vector<uint8_t>(31, 0)))));
    EXPECT_TRUE(c.mask().empty());
    EXPECT_TRUE(
        c.load_mask(file("full.mst", authoring::build_mask_file(std::vector<uint8_t>(32, 0)))));
    EXPECT_EQ(c.mask().size(), 32u);
}

// Frames 4x2: old frame colour 0x0000AA, new frame 0x00BB00 (after two compositions).
scene::Compositor two_frames(const std::string& dir) {
    // After two compositions the previous frame is the blue one and the current frame is the green
    // one, and the masked steps blend between these two.
    scene::Compositor c;
    c.load_interface(4, 2, dir + "/none.pcd", dir + "/none.pcd");
    c.reset();
    c.set_background_colour(1);
    c.layer(scene::kBackground).picture.fill(0, 0, 0xAA, 255);
    c.compose_next();
    c.layer(scene::kBackground).picture.fill(0, 0xBB, 0, 255);
    c.compose_next();
    return c;
}

// The wipe replaces a pixel when its mask value is at or below the level. With level 20 the values
// 0, 10 and 20 show the new frame. The fade uses a strict comparison, so with the same level only
// 0 and 10 take the fade colour.
TEST_F(MaskTest, WipeAndFadeFollowTheMaskOrder) {
    scene::Compositor c = two_frames(dir);
    Surface screen(4, 2);
    // Both steps return false while no mask is loaded.
    EXPECT_FALSE(c.mask_wipe_step(screen, 10)) << "no mask loaded";
    EXPECT_FALSE(c.mask_fade_step(screen, 0xFFFFFF, 10));

    c.mask().assign({0, 10, 20, 30, 40, 50, 255, 255});
    screen.fill(0, 0, 0, 0x40);
    ASSERT_TRUE(c.mask_wipe_step(screen, 20));
    const uint32_t expect_wipe[8] = {0x4000BB00, 0x4000BB00, 0x4000BB00, 0x400000AA,
                                     0x400000AA, 0x400000AA, 0x400000AA, 0x400000AA};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(screen.pixels()[i], expect_wipe[i]) << i << ": alpha kept";
    // A level above 255 ends the wipe. Every pixel becomes the new frame with alpha FF, no longer
    // keeping the screen's 0x40.
    ASSERT_TRUE(c.mask_wipe_step(screen, 256));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(screen.pixels()[i], 0xFF00BB00u) << "above 255 the new frame whole";

    screen.fill(1, 2, 3, 0x40);
    // The fade colour's own alpha FF is ignored and each pixel keeps the screen's alpha 0x40, so
    // 0xFF123456 is written as 0x40123456.
    ASSERT_TRUE(c.mask_fade_step(screen, 0xFF123456, 20));  // strictly below 20
    const uint32_t expect_fade[8] = {0x40123456, 0x40123456, 0x40010203, 0x40010203,
                                     0x40010203, 0x40010203, 0x40010203, 0x40010203};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(screen.pixels()[i], expect_fade[i]) << i;
}

// Every value of an all-zero mask is at or below level 0, so the first wipe step already shows the
// whole new frame.
TEST_F(MaskTest, AllZeroMaskCompletesAtLevelZero) {
    scene::Compositor c = two_frames(dir);
    c.mask().assign(std::vector<uint8_t>(8, 0));
    Surface screen(4, 2);
    ASSERT_TRUE(c.mask_wipe_step(screen, 0));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(screen.pixels()[i] & 0xFFFFFF, 0x00BB00u);
}

// The left-to-right pattern runs from 0 in column 0 to 255 in column 639, the same on every row.
// Radial on an odd 641x481 canvas has its exact centre at (320, 240), which gets level 0. Dissolve
// spreads 307200 = 256 × 1200 pixels evenly, and another seed gives another layout.
TEST(MaskPatterns, CoverTheLevelsInTheirOrder) {
    using authoring::MaskPattern;
    const auto wipe = authoring::make_mask_pattern(MaskPattern::LeftToRight, 640, 480);
    ASSERT_EQ(wipe.size(), 307200u);
    EXPECT_EQ(wipe[0], 0);
    EXPECT_EQ(wipe[639], 255);
    EXPECT_EQ(wipe[479 * 640 + 320], wipe[320]) << "same for every row";
    const auto radial = authoring::make_mask_pattern(MaskPattern::Radial, 641, 481);
    EXPECT_EQ(radial[240 * 641 + 320], 0) << "centre first";
    EXPECT_EQ(radial[0], 255) << "corners last";
    const auto dissolve = authoring::make_mask_pattern(MaskPattern::Dissolve, 640, 480, 7);
    std::vector<int> histogram(256);
    for (uint8_t b : dissolve) ++histogram[b];
    for (int level = 0; level < 256; ++level) EXPECT_EQ(histogram[level], 1200) << level;
    EXPECT_NE(dissolve, authoring::make_mask_pattern(MaskPattern::Dissolve, 640, 480, 8));
}

}  // namespace
}  // namespace lv::graphics
