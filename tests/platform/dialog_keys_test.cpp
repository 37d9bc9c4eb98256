// The keyboard in modal dialogs and message boxes: Enter, Escape, the list keys, and the
// answers of a box.
#include "platform/dialog_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace lv::platform {
namespace {

// Each case gives the selection, the row count, the key and the expected selection, with 10 rows
// to a page. A page key moves one row less than that, so PageUp from 50 lands on 41 and PageDown
// on 59, and every move is held inside 0..count-1.
TEST(ListStep, MovesWithinTheList) {
    struct Case {
        int current, count;
        DialogKey key;
        int expected;
    };
    const std::vector<Case> cases = {
        {5, 100, DialogKey::Up, 4},       {5, 100, DialogKey::Down, 6},
        {0, 100, DialogKey::Up, 0},       {99, 100, DialogKey::Down, 99},
        {50, 100, DialogKey::PageUp, 41}, {50, 100, DialogKey::PageDown, 59},
        {3, 100, DialogKey::PageUp, 0},   {95, 100, DialogKey::PageDown, 99},
        {50, 100, DialogKey::Home, 0},    {50, 100, DialogKey::End, 99},
        {-1, 100, DialogKey::Down, 0},    {-1, 100, DialogKey::Up, 0},
        {-1, 100, DialogKey::End, 99},    {0, 0, DialogKey::Down, -1},
        {150, 100, DialogKey::Up, 0},  // a selection past the end starts again
    };
    // A current of -1 (nothing selected) goes to 0 for Up or Down and to 99 for End, and an empty
    // list answers -1.
    for (const auto& c : cases)
        EXPECT_EQ(list_step(c.current, c.count, c.key, 10), c.expected)
            << c.current << " of " << c.count << " key " << static_cast<int>(c.key);
    // A list that shows one line still pages by one.
    EXPECT_EQ(list_step(5, 100, DialogKey::PageDown, 1), 6);
}

// Controls are pushed in the order the tests index them: 0 is the list 1062 with three items and
// row 1 selected, 1 the edit 1055, 2 OK and 3 Cancel.
DialogView save_like_view() {
    DialogView v;
    ControlView list = make_control(1062, ControlKind::List);
    list.items = {"00.", "01.", "02."};
    list.value = 1;
    v.controls.push_back(list);
    v.controls.push_back(make_control(1055, ControlKind::Edit, "comment"));
    v.controls.push_back(make_control(kIdOk, ControlKind::Button, "OK"));
    v.controls.push_back(make_control(kIdCancel, ControlKind::Button, "キャンセル"));
    return v;
}

void expect_action(const std::optional<DialogKeyAction>& a, int control, Notification what,
                   int value) {
    // A failed ASSERT returns from this helper alone, so the checks below never read an empty
    // optional, while the calling test goes on.
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->control, control);
    EXPECT_EQ(a->what, what);
    EXPECT_EQ(a->value, value);
}

TEST(DialogKeyAction, EnterPressesOkAndEscapeCancel) {
    const DialogView v = save_like_view();
    expect_action(dialog_key_action(v, DialogKey::Enter, 10), kIdOk, Notification::Pressed, 0);
    expect_action(dialog_key_action(v, DialogKey::Escape, 10), kIdCancel, Notification::Pressed, 0);
}

TEST(DialogKeyAction, ADisabledButtonTakesNoKey) {
    DialogView v = save_like_view();
    // With both buttons present but disabled, Enter and Escape yield no action at all, unlike a
    // dialog that has no such buttons.
    v.controls[2].enabled = false;
    v.controls[3].enabled = false;
    EXPECT_FALSE(dialog_key_action(v, DialogKey::Enter, 10));
    EXPECT_FALSE(dialog_key_action(v, DialogKey::Escape, 10));
}

TEST(DialogKeyAction, ADialogWithoutTheButtonsStillHearsTheKeys) {
    DialogView v;
    v.controls.push_back(make_control(1000, ControlKind::Label, "text"));
    // No OK or Cancel control exists here, yet the keys still answer with kIdOk and kIdCancel.
    expect_action(dialog_key_action(v, DialogKey::Enter, 10), kIdOk, Notification::Pressed, 0);
    expect_action(dialog_key_action(v, DialogKey::Escape, 10), kIdCancel, Notification::Pressed, 0);
    EXPECT_FALSE(dialog_key_action(v, DialogKey::Down, 10));  // no list
}

TEST(DialogKeyAction, ArrowsSelectInTheList) {
    DialogView v = save_like_view();
    expect_action(dialog_key_action(v, DialogKey::Up, 10), 1062, Notification::Selected, 0);
    // End goes to the last of the three items, index 2, from the selection 1.
    expect_action(dialog_key_action(v, DialogKey::End, 10), 1062, Notification::Selected, 2);
    // A key that would leave the selection where it is gives no action.
    v.controls[0].value = 0;
    EXPECT_FALSE(dialog_key_action(v, DialogKey::Up, 10));  // already at the top
    v.controls[0].enabled = false;
    EXPECT_FALSE(dialog_key_action(v, DialogKey::Down, 10));
}

TEST(DialogKeyAction, OnlyTheControlsOfThePageShown) {
    DialogView v = save_like_view();
    v.tabs = {"one", "two"};
    v.controls[0].tab = 1;  // the list
    v.controls[2].tab = 1;  // OK on the other page is not disabled by being hidden
    v.controls[2].enabled = false;
    v.tab = 0;
    EXPECT_FALSE(dialog_key_action(v, DialogKey::Down, 10));
    // Page 0 is shown, and the list and the disabled OK both sit on page 1, so Down finds no list
    // and Enter presses OK as if the dialog had no OK button.
    expect_action(dialog_key_action(v, DialogKey::Enter, 10), kIdOk, Notification::Pressed, 0);
    v.tab = 1;
    expect_action(dialog_key_action(v, DialogKey::Down, 10), 1062, Notification::Selected, 2);
    // On page 1 the same disabled OK counts and blocks Enter, while Down moves the list from 1 to
    // 2.
    EXPECT_FALSE(dialog_key_action(v, DialogKey::Enter, 10));
}

TEST(BoxKeyAnswer, DefaultButtonEscapeAndMnemonics) {
    using R = MessageBoxResult;
    struct Case {
        MessageBoxKind kind;
        BoxKey key;
        std::optional<R> expected;
    };
    // An Ok box takes both Enter and Escape as Ok but answers nothing to the Yes and No keys.
    const std::vector<Case> cases = {
        {MessageBoxKind::Ok, BoxKey::Enter, R::Ok},
        {MessageBoxKind::Ok, BoxKey::Escape, R::Ok},
        {MessageBoxKind::Ok, BoxKey::Yes, std::nullopt},
        {MessageBoxKind::Ok, BoxKey::No, std::nullopt},
        {MessageBoxKind::YesNo, BoxKey::Enter, R::Yes},
        {MessageBoxKind::YesNo, BoxKey::Escape, R::No},
        {MessageBoxKind::YesNo, BoxKey::Yes, R::Yes},
        {MessageBoxKind::YesNo, BoxKey::No, R::No},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box_key_answer(c.kind, c.key), c.expected)
            << static_cast<int>(c.kind) << " key " << static_cast<int>(c.key);
    // For each kind, safe_answer gives the same result that Escape gives.
    EXPECT_EQ(safe_answer(MessageBoxKind::Ok), R::Ok);
    EXPECT_EQ(safe_answer(MessageBoxKind::YesNo), R::No);
}

}  // namespace
}  // namespace lv::platform
