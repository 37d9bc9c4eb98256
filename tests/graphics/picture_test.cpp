/*
 * Tests of Picture's buffer rules. The byte capacity grows in steps of twice the old value plus 16
 * (16, 48, 112, …), never shrinks when the picture is resized smaller, and drops to 0 only through
 * free. resize clears every pixel to 0 and sets word0 and word1 to the width and height. assign
 * refuses a pixel vector whose count differs from the rectangle's area.
 */
#include "graphics/picture.h"

#include <gtest/gtest.h>

namespace lv::graphics {
namespace {

TEST(Picture, ResizeFromEmptyGrowsCapacityByTwiceplusSixteen) {
    Picture p;
    p.resize(640, 480);
    // At 4 bytes per pixel, 640 × 480 pixels take 1,228,800 bytes.
    EXPECT_EQ(p.byte_size(), 1228800u);
    // 16, 48, 112, 240, ... 2^(n+4) - 16: the first one at or above 1,228,800.
    EXPECT_EQ(p.capacity(), 2097136u);
    EXPECT_EQ(p.word0, 640u);
    EXPECT_EQ(p.word1, 480u);
    EXPECT_EQ(p.rect(), (PixelRect{0, 0, 640, 480}));
    for (size_t i = 0; i < p.byte_size() / 4; ++i) ASSERT_EQ(p.pixels()[i], 0u);
}

TEST(Picture, CapacityStepsAndNeverShrinks) {
    Picture p;
    p.resize(1, 1);
    EXPECT_EQ(p.capacity(), 16u);
    p.resize(3, 4);  // 48 bytes
    EXPECT_EQ(p.capacity(), 48u);
    // 13 × 1 × 4 = 52 bytes no longer fits in 48, so capacity steps to 2 × 48 + 16 = 112.
    p.resize(13, 1);  // 52 bytes
    EXPECT_EQ(p.capacity(), 112u);
    p.fill(9, 9, 9, 9);
    // The 16 bytes needed for 2x2 fit in 112, so the buffer is kept, but the filled pixels are
    // cleared all the same.
    p.resize(2, 2);
    EXPECT_EQ(p.capacity(), 112u);
    EXPECT_EQ(p.byte_size(), 16u);
    EXPECT_EQ(p.at(1, 1), 0u) << "resize clears to transparent black";
    p.free();
    EXPECT_FALSE(p.loaded());
    EXPECT_EQ(p.capacity(), 0u);
}

TEST(Picture, AssignRefusesPixelsThatDoNotCoverTheRectangle) {
    Picture p;
    // The rectangle takes left, top, right, bottom. A 2x2 area needs 4 pixels, so 3 are refused
    // and the picture stays unloaded.
    EXPECT_FALSE(p.assign({0, 0, 2, 2}, 1, 2, std::vector<uint32_t>(3)));
    EXPECT_FALSE(p.loaded());
    EXPECT_FALSE(p.assign({5, 5, 3, 7}, 1, 2, {}));
    // {5, 6, 7, 7} is 2 wide and 1 high, so 2 pixels fit. word0 and word1 take the values passed
    // (1, 2), not the rectangle's size.
    EXPECT_TRUE(p.assign({5, 6, 7, 7}, 1, 2, std::vector<uint32_t>(2, 7)));
    EXPECT_EQ(p.rect(), (PixelRect{5, 6, 7, 7}));
    EXPECT_EQ(p.word1, 2u);
}

}  // namespace
}  // namespace lv::graphics
