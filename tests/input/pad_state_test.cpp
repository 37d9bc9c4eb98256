/*
 * Tests of PadState. Buttons and the two stick axes are read as pad codes, and update takes a
 * snapshot of them. pressed and released latch once per change. A stick direction counts only
 * beyond half of the axis value, past 50. reset_edges and release_all clear the latches, and after
 * them a held or vanished input gives no edge until it is seen up and pressed again.
 */
#include "input/pad_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lv::input::PadState;
namespace code = lv::input::pad_code;

// One tick of a latch case: what the pad does before the snapshot, then what the
// pressed and released queries answer on that tick.
struct Step {
    int value;  // button: 1 down / 0 up; direction: the axis value
    bool pressed;
    bool released;
};
struct LatchCase {
    std::string name;
    int code;
    std::vector<Step> steps;
};

// Codes below kUp are buttons, numbered from kFirstButton. Up and down drive axis 1, left and
// right axis 0, and the axis value is passed as it is.
void feed(PadState& p, int c, int value) {
    if (c < code::kUp) {
        p.on_button(c - code::kFirstButton, value != 0);
    } else {
        p.on_axis(c == code::kUp || c == code::kDown ? 1 : 0, value);
    }
}

TEST(PadState, LatchesOfButtonsAndDirections) {
    // A direction turns on beyond 50 in its own sign, so −50 is not up but −51 is. Going from −100
    // back to −50 releases it, and a push the other way never counts.
    const std::vector<LatchCase> cases = {
        {"button 0 press, hold, release",
         code::kFirstButton,
         {{1, true, false}, {1, false, false}, {0, false, true}, {0, false, false}}},
        {"button 31 again after release",
         code::kFirstButton + 31,
         {{1, true, false}, {0, false, true}, {1, true, false}}},
        {"stick up needs more than half",
         code::kUp,
         {{-50, false, false}, {-51, true, false}, {-100, false, false}, {-50, false, true}}},
        {"stick down", code::kDown, {{51, true, false}, {0, false, true}, {50, false, false}}},
        {"stick left", code::kLeft, {{-51, true, false}, {-51, false, false}, {10, false, true}}},
        {"stick right, the other way does not count",
         code::kRight,
         {{-100, false, false}, {100, true, false}, {0, false, true}}},
    };
    for (const auto& c : cases) {
        PadState p;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            feed(p, c.code, c.steps[i].value);
            p.update();
            // pressed and released are each asked once per tick, so every step checks the edge for
            // that tick alone.
            EXPECT_EQ(p.pressed(c.code), c.steps[i].pressed) << c.name << ", tick " << i;
            EXPECT_EQ(p.released(c.code), c.steps[i].released) << c.name << ", tick " << i;
        }
    }
}

TEST(PadState, PressAndReleaseBetweenTwoTicksStillCounts) {
    PadState p;
    p.on_button(3, true);
    p.on_button(3, false);
    p.update();
    EXPECT_TRUE(p.down(code::kFirstButton + 3));
    EXPECT_TRUE(p.pressed(code::kFirstButton + 3));
    p.update();
    EXPECT_FALSE(p.down(code::kFirstButton + 3));
}

// All 32 buttons and the right stick are held, yet none of these codes reads any of them. Buttons
// −1 and 32 are dropped.
TEST(PadState, CodesOutsideTheTableAnswerNothing) {
    PadState p;
    for (int b = 0; b < 32; ++b) p.on_button(b, true);
    p.on_button(-1, true);
    p.on_button(32, true);
    p.on_axis(0, 100);
    p.update();
    for (int c : {0, 31, 47, 84, 255, -1}) {
        EXPECT_FALSE(p.down(c)) << c;
        EXPECT_FALSE(p.pressed(c)) << c;
        EXPECT_FALSE(p.released(c)) << c;
    }
}

TEST(PadState, HeldAcrossAnEdgeResetIsNotANewPress) {
    PadState p;
    p.on_button(0, true);
    p.on_axis(1, -80);
    p.update();
    p.reset_edges();
    EXPECT_FALSE(p.pressed(code::kFirstButton));
    EXPECT_FALSE(p.pressed(code::kUp));
    p.on_button(0, false);
    p.on_axis(1, 0);
    p.update();
    // reset_edges cleared the release latch along with the press latch, so letting go after the
    // reset reports nothing.
    EXPECT_FALSE(p.released(code::kFirstButton));  // the release latch was cleared too
    EXPECT_FALSE(p.pressed(code::kFirstButton));   // seen up: the press latch opens
    p.on_button(0, true);
    p.update();
    EXPECT_TRUE(p.pressed(code::kFirstButton));
}

TEST(PadState, UnpluggedWhileHeldLeavesNothingDownAndReportsNoRelease) {
    PadState p;
    p.on_button(5, true);
    p.on_axis(0, 90);
    p.update();
    EXPECT_TRUE(p.pressed(code::kFirstButton + 5));
    EXPECT_FALSE(p.released(code::kFirstButton + 5));  // arms the release latch
    EXPECT_TRUE(p.pressed(code::kRight));
    // release_all acts like an unplug: every input goes up, no release edge follows, and the next
    // real press is reported again.
    p.release_all();
    p.update();
    EXPECT_FALSE(p.down(code::kFirstButton + 5));
    EXPECT_FALSE(p.down(code::kRight));
    EXPECT_FALSE(p.released(code::kFirstButton + 5));
    EXPECT_FALSE(p.released(code::kRight));
    p.on_button(5, true);
    p.update();
    EXPECT_TRUE(p.pressed(code::kFirstButton + 5));
}

}  // namespace
