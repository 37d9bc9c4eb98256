/*
 * Tests of KeyState. on_key and on_cursor only queue input, and each update applies it as one
 * tick's snapshot. A tick takes input up to the next button change, so the pointer is seen where
 * each press or release happened. key_pressed and key_released each report an edge once and then
 * consume it. The cursor hides after 100 idle updates, and the input held between ticks is
 * bounded.
 */
#include "input/key_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lv::input::KeyState;
constexpr int kL = 0x01, kR = 0x02, kEnter = 0x0D;

TEST(KeyState, PressIsReportedOncePerPress) {
    KeyState k;
    k.on_key(kEnter, true);
    k.update();
    EXPECT_TRUE(k.key_pressed(kEnter));
    // Asking again within the same tick answers false, because the first query consumed the edge.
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

// A press and release that both arrive before one update still show the key down for that tick,
// and up on the next.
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

// What each tick shows of the left button and the pointer.
struct Seen {
    bool down;
    int x, y;
};

// Runs n updates and records the left button and pointer after each, so a test can see which tick
// applied which change.
std::vector<Seen> ticks(KeyState& k, int n) {
    std::vector<Seen> seen;
    for (int i = 0; i < n; ++i) {
        k.update();
        seen.push_back({k.key_down(kL), k.cursor_x(), k.cursor_y()});
    }
    return seen;
}

void expect_ticks(const std::vector<Seen>& got, const std::vector<Seen>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].down, want[i].down) << "tick " << i;
        EXPECT_EQ(got[i].x, want[i].x) << "tick " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "tick " << i;
    }
}

// A tick shows the pointer where the button last changed in it: a click and a move off
// the item between two ticks is released over the item, and the move comes a tick later.
TEST(KeyState, ClickThenMoveBetweenTwoTicksIsReleasedWhereItWasLetGo) {
    KeyState k;
    k.on_cursor(10, 20);
    k.on_key(kL, true);
    k.on_cursor(10, 20);
    k.on_key(kL, false);
    k.on_cursor(300, 400);
    k.on_cursor(639, 479);
    // The release ends the first tick's input, so tick two still shows (10, 20). The two moves
    // after it merge into tick three, and (300, 400) is never seen.
    expect_ticks(ticks(k, 3), {{true, 10, 20}, {false, 10, 20}, {false, 639, 479}});
}

TEST(KeyState, ReleaseThenMoveBetweenTwoTicksIsReleasedWhereItWasLetGo) {
    KeyState k;
    k.on_cursor(10, 20);
    k.on_key(kL, true);
    expect_ticks(ticks(k, 1), {{true, 10, 20}});
    EXPECT_FALSE(k.key_released(kL));
    k.on_cursor(12, 22);
    k.on_key(kL, false);
    k.on_cursor(500, 5);
    k.update();
    // The release edge and the release point (12, 22) appear on the same tick. The later move to
    // (500, 5) waits for the next tick.
    EXPECT_TRUE(k.key_released(kL));
    EXPECT_EQ(k.cursor_x(), 12);
    EXPECT_EQ(k.cursor_y(), 22);
    expect_ticks(ticks(k, 1), {{false, 500, 5}});
}

// Four queued changes need four ticks, and five ticks cover them. key_pressed is called each tick
// to consume the press edges, and each release counts once, giving 2. The pointer ends where the
// last click happened.
TEST(KeyState, TwoClicksBetweenTwoTicksAreTwoClicks) {
    KeyState k;
    for (int x : {10, 30}) {
        k.on_cursor(x, 0);
        k.on_key(kL, true);
        k.on_key(kL, false);
    }
    int clicks = 0;
    for (int i = 0; i < 5; ++i) {
        k.update();
        k.key_pressed(kL);
        if (k.key_released(kL)) ++clicks;
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(k.cursor_x(), 30);
}

// A repeated down for a key already down is no change, so it does not split the queue. Both moves
// and the Enter press land in one tick, which shows (2, 2).
TEST(KeyState, MovesWithoutAButtonChangeAreNotHeld) {
    KeyState k;
    k.on_key(kL, true);
    k.update();
    k.on_cursor(1, 1);
    k.on_key(kL, true);  // no change: the button was down already
    k.on_cursor(2, 2);
    k.on_key(kEnter, true);
    expect_ticks(ticks(k, 1), {{true, 2, 2}});
    EXPECT_TRUE(k.key_down(kEnter));
}

// Input while no tick runs (a window in the background) is held only so far.
TEST(KeyState, AFloodOfClicksWithoutTicksStaysBounded) {
    KeyState k;
    for (int i = 0; i < 10000; ++i) {
        k.on_cursor(i % 640, 0);
        k.on_key(kL, true);
        k.on_key(kL, false);
    }
    k.on_cursor(7, 8);
    int ticks_left = 0;
    while (ticks_left < 200 && !(k.cursor_x() == 7 && k.cursor_y() == 8)) {
        k.update();
        ++ticks_left;
    }
    EXPECT_LT(ticks_left, 200);
    k.update();
    EXPECT_FALSE(k.key_down(kL));
}

// After reset_key_edges a held key gives no press. A new press is reported only after the key has
// been seen up.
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

// queue_click answers the next key_pressed for the left button once, without an update, and does
// not touch the right button.
TEST(KeyState, QueuedClickAnswersLeftButtonOnce) {
    KeyState k;
    k.update();
    k.queue_click();
    EXPECT_FALSE(k.key_pressed(kR));
    EXPECT_TRUE(k.key_pressed(kL));
    EXPECT_FALSE(k.key_pressed(kL));
}

// A pointer with negative y lies above the picture, so neither button reports a press.
TEST(KeyState, ButtonsAboveThePictureBelongToTheMenu) {
    KeyState k;
    k.on_cursor(10, -5);
    k.on_key(kL, true);
    k.on_key(kR, true);
    k.update();
    EXPECT_FALSE(k.key_pressed(kL));
    EXPECT_FALSE(k.key_pressed(kR));
}

// update returns 0 while nothing changes, −1 on the update that hides the cursor, and +1 on the
// one that shows it after a move. Here the move's own update counts as 0, 99 more follow, and the
// next one hides.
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

// wake_cursor does nothing and returns false while the cursor is visible. From the start at (0, 0)
// with no move, 101 updates hide it.
TEST(KeyState, WakeCursorOnlyWhenHidden) {
    KeyState k;
    EXPECT_FALSE(k.wake_cursor());
    for (int i = 0; i <= 100; ++i) k.update();
    ASSERT_FALSE(k.cursor_visible());
    EXPECT_TRUE(k.wake_cursor());
    EXPECT_TRUE(k.cursor_visible());
    EXPECT_EQ(k.idle_count(), 0);
}

// The point (10, 20) is inside a one-pixel area at its own position, but the far edge is outside:
// an area from 0 reaching x = 10 or y = 20 misses it.
TEST(KeyState, CursorInIsHalfOpen) {
    KeyState k;
    k.on_cursor(10, 20);
    k.update();
    EXPECT_TRUE(k.cursor_in(10, 20, 1, 1));
    EXPECT_FALSE(k.cursor_in(0, 0, 10, 30));
    EXPECT_FALSE(k.cursor_in(0, 0, 30, 20));
}

// Codes −1 and 256 lie outside the key table. Their events are dropped, and queries on them answer
// false.
TEST(KeyState, OutOfRangeKeysAreIgnored) {
    KeyState k;
    k.on_key(-1, true);
    k.on_key(256, true);
    k.update();
    EXPECT_FALSE(k.key_pressed(-1));
    EXPECT_FALSE(k.key_down(256));
}

}  // namespace
