// The debug window's model: the flag editor through its controls, the ranges and the flag
// text, the label page's jump, and the status texts the page timer shows.
#include "dialogs/debug_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace lv::dialogs {
namespace {

using platform::ControlView;
using platform::kIdCancel;
using platform::Notification;
using script::FlagKind;
namespace id = debug_id;

// Looks only at the controls of the page now shown; a missing id records a failure and returns an
// empty control so the caller can still read its fields.
const ControlView& find(const DebugWindow& w, int control) {
    for (const ControlView& c : w.view().controls)
        if (c.id == control) return c;
    ADD_FAILURE() << "no control " << control << " on page " << w.view().tab;
    // Static so the returned reference stays valid after the function returns.
    static const ControlView none;
    return none;
}

// A flag store, a window over it with a three-entry label table whose first numbers appear as
// "LABEL n", and a record of every jump index the window requests.
struct Fixture {
    script::FlagStore flags;
    std::vector<int> jumps;
    // Declared after `flags` and `jumps` so both are constructed before the window that refers to
    // them, since members are initialised in declaration order.
    DebugWindow window{
        flags, {{12, 0}, {30, 40}, {7, 90}}, [this](int index) { jumps.push_back(index); }};

    // Switching tabs rebuilds the page, as APageOpensAfreshWhenItsTabIsChosenAgain shows.
    void tab(int page) { window.notify(id::kTabs, Notification::TabChanged, page, ""); }
    void set(int control, const std::string& text) {
        window.notify(control, Notification::Changed, 0, text);
    }
    // The tab is chosen first because choosing it resets the page; the radio, value and number set
    // after that are then what the action button uses.
    void assign(int radio, const std::string& value, const std::string& number) {
        tab(DebugWindow::kFlags);
        window.notify(radio, Notification::Changed, 1, "");
        set(id::kValue, value);
        set(id::kNumber, number);
        window.notify(id::kAction, Notification::Pressed, 0, "");
    }
};

struct AssignCase {
    const char* name;
    int radio;
    const char* value;
    const char* number;
    FlagKind kind;
    int index;
    int32_t stored;
};

// Values clamp to −100–100, numbers clamp to 1999, a map flag of −1 is stored as 255, blanks
// around numbers are ignored, "4x" reads as 0, and "-3" is not accepted as a flag number, so it
// reads as 0.
TEST(DebugWindow, AssignsTheClampedValueToTheFlagOfTheChosenKind) {
    const AssignCase cases[] = {
        {"value above the range", id::kNormal, "150", "5", FlagKind::Normal, 5, 100},
        {"value below the range", id::kNormal, "-150", "5", FlagKind::Normal, 5, -100},
        {"number beyond the flags", id::kPersistent, "7", "2500", FlagKind::Persistent, 1999, 7},
        {"map flag keeps a byte", id::kMap, "-1", "3", FlagKind::Map, 3, 255},
        {"blanks around", id::kNormal, " 42 ", "\t8 ", FlagKind::Normal, 8, 42},
        {"a value that is no number", id::kNormal, "4x", "6", FlagKind::Normal, 6, 0},
        {"a negative number is no flag number", id::kPersistent, "9", "-3", FlagKind::Persistent, 0,
         9},
    };
    for (const AssignCase& c : cases) {
        Fixture f;
        // The target starts at 77, so a stored 0 shows that a write happened rather than that the
        // flag was left alone.
        f.flags.set(c.kind, c.index, 77);
        f.assign(c.radio, c.value, c.number);
        EXPECT_EQ(f.flags.get(c.kind, c.index), c.stored) << c.name;
        EXPECT_EQ(f.window.kind(), c.kind) << c.name;
    }
}

// 50 ranges of 40 cover flags 0 to 1999; the first is selected when the page opens.
TEST(DebugWindow, OffersFiftyRangesOfFortyFlags) {
    Fixture f;
    f.tab(DebugWindow::kFlags);
    const ControlView& ranges = find(f.window, id::kRange);
    ASSERT_EQ(ranges.items.size(), 50u);
    EXPECT_EQ(ranges.items.front(), "FLAG 0 ～ 39");
    EXPECT_EQ(ranges.items.back(), "FLAG 1960 ～ 1999");
    EXPECT_EQ(ranges.value, 0);
}

// Range 1 covers flags 40–79; at two flags a line that is 20 lines, each ending in a newline, and
// the first two lines are 17 + 15 = 32 bytes.
TEST(DebugWindow, ShowsTheFlagsOfTheChosenRangeTwoALine) {
    Fixture f;
    f.flags.set_normal(40, 4);
    f.flags.set_normal(41, -3);
    f.flags.set_normal(79, 12);
    f.tab(DebugWindow::kFlags);
    f.window.notify(id::kRange, Notification::Changed, 1, "");
    const std::string& text = find(f.window, id::kFlagText).text;
    EXPECT_EQ(text.substr(0, 32), "40 : 4 - 41 : -3\n42 : 0 - 43 : 0");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20);
    EXPECT_TRUE(text.ends_with("78 : 0 - 79 : 12\n")) << text;
}

// The flag text shows the flags of the chosen kind.
TEST(DebugWindow, AMapFlagOfMinusOneShowsAs255) {
    Fixture f;
    f.assign(id::kMap, "-1", "1");
    EXPECT_TRUE(find(f.window, id::kFlagText).text.starts_with("0 : 0 - 1 : 255\n"));
    // The flag text follows the kind: the normal flag 1 is still 0.
    f.window.notify(id::kNormal, Notification::Changed, 1, "");
    EXPECT_TRUE(find(f.window, id::kFlagText).text.starts_with("0 : 0 - 1 : 0\n"));
}

// The up-down set to 250 clamps to 100 and writes "100" into its edit; typing "2500" into the
// number edit moves its up-down to 1999 but keeps the typed text.
TEST(DebugWindow, TheUpDownAndItsEditFollowEachOther) {
    Fixture f;
    f.tab(DebugWindow::kFlags);
    f.window.notify(id::kValueSpin, Notification::Changed, 250, "");
    EXPECT_EQ(find(f.window, id::kValue).text, "100");
    EXPECT_EQ(find(f.window, id::kValueSpin).value, 100);
    f.set(id::kNumber, "2500");
    EXPECT_EQ(find(f.window, id::kNumberSpin).value, 1999);
    EXPECT_EQ(find(f.window, id::kNumber).text, "2500");  // what was typed stays
}

// Leaving the flag page and coming back drops the chosen kind, range and typed value; the general
// page has just its three status texts.
TEST(DebugWindow, APageOpensAfreshWhenItsTabIsChosenAgain) {
    Fixture f;
    f.tab(DebugWindow::kFlags);
    f.window.notify(id::kMap, Notification::Changed, 1, "");
    f.window.notify(id::kRange, Notification::Changed, 49, "");
    f.set(id::kValue, "5");
    f.tab(DebugWindow::kGeneral);
    EXPECT_EQ(f.window.view().controls.size(), 3u);
    f.tab(DebugWindow::kFlags);
    EXPECT_EQ(f.window.kind(), FlagKind::Normal);
    EXPECT_EQ(find(f.window, id::kNormal).value, 1);
    EXPECT_EQ(find(f.window, id::kMap).value, 0);
    EXPECT_EQ(find(f.window, id::kRange).value, 0);
    EXPECT_EQ(find(f.window, id::kValue).text, "0");
}

// Selecting entry 2 and jumping requests 2; selecting 5, which does not exist, keeps 2; then the
// flag page's range list and action button act as the list and jump button here, selecting 1 and
// jumping, which gives {2, 2, 1}.
TEST(DebugWindow, TheLabelPageListsTheTableAndJumpsToTheChosenEntry) {
    Fixture f;
    f.tab(DebugWindow::kLabels);
    const ControlView& list = find(f.window, id::kLabelList);
    EXPECT_EQ(list.items, (std::vector<std::string>{"LABEL 12", "LABEL 30", "LABEL 7"}));
    EXPECT_EQ(find(f.window, id::kJump).text, "じゃんぷ");
    f.window.notify(id::kLabelList, Notification::Changed, 2, "");
    f.window.notify(id::kJump, Notification::Pressed, 0, "");
    f.window.notify(id::kLabelList, Notification::Changed, 5, "");  // no such entry: kept
    f.window.notify(id::kJump, Notification::Pressed, 0, "");
    // The game's numbers for the list and the button (the flag page's) name them here too.
    f.window.notify(id::kRange, Notification::Changed, 1, "");
    f.window.notify(id::kAction, Notification::Pressed, 0, "");
    EXPECT_EQ(f.jumps, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(f.flags.normal(0), 0);  // and nothing was assigned
}

// Visits each page and records which page every non-negative id came from, failing when an id
// shows up on two pages.
TEST(DebugWindow, NoNumberNamesControlsOnTwoPages) {
    Fixture f;
    std::map<int, int> page_of;
    for (int page : {DebugWindow::kGeneral, DebugWindow::kFlags, DebugWindow::kLabels}) {
        f.tab(page);
        for (const ControlView& c : f.window.view().controls) {
            if (c.id < 0) continue;  // static texts
            const auto [at, fresh] = page_of.emplace(c.id, page);
            EXPECT_TRUE(fresh) << c.id << " on pages " << at->second << " and " << page;
        }
    }
    EXPECT_EQ(page_of.size(), 17u);  // 3 status texts, 10 on the flag page, 4 on the labels'
}

// With an empty table the label page has no entry to jump to, so pressing its jump button (named
// by kAction) requests nothing.
TEST(DebugWindow, AnEmptyLabelTableHasNothingToJumpTo) {
    script::FlagStore flags;
    int jumps = 0;
    DebugWindow window(flags, {}, [&](int) { ++jumps; });
    window.notify(id::kTabs, Notification::TabChanged, DebugWindow::kLabels, "");
    window.notify(id::kAction, Notification::Pressed, 0, "");
    EXPECT_EQ(jumps, 0);
}

// Texts and the position are only stored when fed; the controls show them after frame(), and the
// label page shows the position as current label 30 and offset 17.
TEST(DebugWindow, ThePageTimerShowsWhatTheEngineFed) {
    Fixture f;
    EXPECT_EQ(f.window.view().title, "デバック用");
    EXPECT_EQ(f.window.view().tabs,
              (std::vector<std::string>{"汎用", "フラグデータ", "ラベルデータ"}));
    f.window.set_text(0, "背景-海-");
    f.window.set_text(1, "文字描画実行");
    f.window.set_text(2, "ミナ\nこんにちは");
    f.window.set_position(30, 17);
    EXPECT_EQ(find(f.window, id::kTextA).text, "");  // until the timer runs
    f.window.frame();
    EXPECT_EQ(find(f.window, id::kTextA).text, "背景-海-");
    EXPECT_EQ(find(f.window, id::kTextB).text, "文字描画実行");
    EXPECT_EQ(find(f.window, id::kTextC).text, "ミナ\nこんにちは");
    f.tab(DebugWindow::kLabels);
    f.window.frame();
    EXPECT_EQ(find(f.window, id::kCurrentLabel).text, "現在ラベル\n30");
    EXPECT_EQ(find(f.window, id::kLabelOffset).text, "現在のラベルからの位置\n17");
}

// After Cancel the window keeps its result, ignores later texts and assigns no flags.
TEST(DebugWindow, ClosedByTheWriterItDropsTheTextsAndStaysClosed) {
    Fixture f;
    f.window.set_text(1, "before");
    f.window.notify(kIdCancel, Notification::Pressed, 0, "");
    EXPECT_EQ(f.window.result(), kIdCancel);
    f.window.set_text(1, "after");
    EXPECT_EQ(f.window.text(1), "before");
    f.assign(id::kNormal, "5", "5");
    EXPECT_EQ(f.flags.normal(5), 0);
}

// Traces: empty gives 0, blanks around are allowed, a minus sign only counts for signed reads,
// "+3" and trailing letters give 0, unsigned reads stop at 4294967295 and signed ones at
// 2147483647 and −2147483648, and anything past those gives 0.
TEST(DialogItemNumber, ReadsAsTheGameReadsADialogItem) {
    const struct {
        const char* text;
        bool is_signed;
        int64_t value;
    } cases[] = {
        {"", true, 0},
        {"12", true, 12},
        {" -5 ", true, -5},
        {"-5", false, 0},
        {"1x", true, 0},
        {"+3", true, 0},
        {"4294967295", false, 4294967295},
        {"4294967296", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", true, 0},
        {"-2147483648", true, -2147483648LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialog_item_number(c.text, c.is_signed), c.value)
            << "'" << c.text << "' signed " << c.is_signed;
}

}  // namespace
}  // namespace lv::dialogs
