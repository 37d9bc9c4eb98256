#include "input/key_state.h"

#include <gtest/gtest.h>

namespace {

using lv::input::KeyState;
constexpr int kL = 0x01, kR = 0x02, kEnter = 0x0D;

TEST(KeyState, PressIsReportedOncePerPress) {
    KeyState k;
    k.on_key(kEnter, true);
    k.update();
    EXPECT_TRUE(k.key_pressed(kEnter));
    EXPECT_FALSE(k.key_pressed(kEnter));  // still held: no second edge
    k.update();
    EXPECT_FALSE(k.key_pressed(kEnter));
    k.on_key(kEnter, false);
    k.update();
    EXPECT_FALSE(k.key_pressed(kEnter));
    k.on_key(kEnter, true);
    k.update();
    EXPECT_TRUE(k.key_pressed(kEnter));
}

TEST(KeyState, ReleaseEdgeNeedsThePressToBeSeenFirst) {
    KeyState k;
    k.on_key(kL, true);
    k.update();
    EXPECT_FALSE(k.key_released(kL));  // latch becomes 1 while down
    k.on_key(kL, false);
    k.update();
    EXPECT_TRUE(k.key_released(kL));
    EXPECT_FALSE(k.key_released(kL));
}

TEST(KeyState, PressAndReleaseBetweenTwoTicksStillCounts) {
    KeyState k;
    k.on_key(kL, true);
    k.on_key(kL, false);
    k.update();
    EXPECT_TRUE(k.key_down(kL));
    EXPECT_TRUE(k.key_pressed(kL));
    k.update();
    EXPECT_FALSE(k.key_down(kL));
}

TEST(KeyState, HeldKeyReportsNoPressAfterResetUntilPressedAgain) {
    KeyState k;
    k.on_key(kEnter, true);
    k.update();
    k.reset_key_edges();
    EXPECT_FALSE(k.key_pressed(kEnter));
    k.on_key(kEnter, false);
    k.update();
    EXPECT_FALSE(k.key_pressed(kEnter));
    k.on_key(kEnter, true);
    k.update();
    EXPECT_TRUE(k.key_pressed(kEnter));
}

TEST(KeyState, QueuedClickAnswersLeftButtonOnce) {
    KeyState k;
    k.update();
    k.queue_click();
    EXPECT_FALSE(k.key_pressed(kR));
    EXPECT_TRUE(k.key_pressed(kL));
    EXPECT_FALSE(k.key_pressed(kL));
}

TEST(KeyState, ButtonsAboveThePictureBelongToTheMenu) {
    KeyState k;
    k.on_cursor(10, -5);
    k.on_key(kL, true);
    k.on_key(kR, true);
    k.update();
    EXPECT_FALSE(k.key_pressed(kL));
    EXPECT_FALSE(k.key_pressed(kR));
}

TEST(KeyState, IdleCursorHidesOnHundredthUpdateAndShowsWhenMoved) {
    KeyState k;
    k.on_cursor(5, 5);
    EXPECT_EQ(k.update(), 0);  // moved from (0,0): count 0
    for (int i = 1; i < 100; ++i) ASSERT_EQ(k.update(), 0) << i;
    EXPECT_EQ(k.update(), -1);
    EXPECT_FALSE(k.cursor_visible());
    EXPECT_EQ(k.update(), 0);  // 101st: nothing more
    k.on_cursor(6, 5);
    EXPECT_EQ(k.update(), +1);
    EXPECT_TRUE(k.cursor_visible());
}

TEST(KeyState, WakeCursorOnlyWhenHidden) {
    KeyState k;
    EXPECT_FALSE(k.wake_cursor());
    for (int i = 0; i <= 100; ++i) k.update();
    ASSERT_FALSE(k.cursor_visible());
    EXPECT_TRUE(k.wake_cursor());
    EXPECT_TRUE(k.cursor_visible());
    EXPECT_EQ(k.idle_count(), 0);
}

TEST(KeyState, CursorInIsHalfOpen) {
    KeyState k;
    k.on_cursor(10, 20);
    k.update();
    EXPECT_TRUE(k.cursor_in(10, 20, 1, 1));
    EXPECT_FALSE(k.cursor_in(0, 0, 10, 30));
    EXPECT_FALSE(k.cursor_in(0, 0, 30, 20));
}

TEST(KeyState, OutOfRangeKeysAreIgnored) {
    KeyState k;
    k.on_key(-1, true);
    k.on_key(256, true);
    k.update();
    EXPECT_FALSE(k.key_pressed(-1));
    EXPECT_FALSE(k.key_down(256));
}

}  // namespace
